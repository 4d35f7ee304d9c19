-- neovim_client.lua: Neovim's own LSP client attached to zyp --lsp, headless: the
-- diagnostics of a script with mistakes, hovers on a command and a colour, completion after
-- ".co", signature help inside ".ellipse". Run by CTest with ZYP_BINARY and ZYP_SCRIPT set; any
-- failed expectation ends Neovim with status 1 and says why on standard error.
local failures = 0
local function fail(text)
  io.stderr:write('FAIL: ' .. text .. '\n')
  failures = failures + 1
end
local function expect_equal(what, got, want)
  if vim.inspect(got) ~= vim.inspect(want) then
    fail(what .. ': got ' .. vim.inspect(got) .. ', want ' .. vim.inspect(want))
  end
end
local function finish()
  vim.cmd(failures == 0 and 'qall!' or 'cquit 1')
end

vim.cmd('edit ' .. vim.fn.fnameescape(os.getenv('ZYP_SCRIPT')))
local buf = vim.api.nvim_get_current_buf()
local client = vim.lsp.start_client({
  name = 'zyp',
  cmd = { os.getenv('ZYP_BINARY'), '--lsp' },
  root_dir = vim.fn.getcwd(),
})
if not client or not vim.lsp.buf_attach_client(buf, client) then
  fail('the client did not start')
  return finish()
end

-- The diagnostics, in line order.
if not vim.wait(20000, function() return #vim.diagnostic.get(buf) > 0 end, 10) then
  fail('no diagnostics within 20 s')
  return finish()
end
local got = {}
for _, d in ipairs(vim.diagnostic.get(buf)) do
  table.insert(got, { d.lnum, d.col, d.end_lnum, d.end_col, d.severity, d.message })
end
table.sort(got, function(a, b) return a[1] < b[1] end)
local E, W, H = vim.diagnostic.severity.ERROR, vim.diagnostic.severity.WARN, vim.diagnostic.severity.HINT
expect_equal('diagnostics', got, {
  { 2, 0, 2, 7, E, 'unknown command' },
  { 3, 7, 3, 13, W, 'unknown colour name: error signal' },
  { 4, 0, 4, 7, W, "bad command syntax: a command starts with '.'" },
  { 7, 0, 7, 8, H, 'never run: the run ends at line 7' },
})

-- An edit is checked again: the misspelt command put right, its error goes.
vim.api.nvim_buf_set_lines(buf, 2, 3, false, { '.circle 500 320 100' })
if not vim.wait(20000, function() return #vim.diagnostic.get(buf) == 3 end, 10) then
  fail('the edit was not checked again: ' .. vim.inspect(vim.diagnostic.get(buf)))
end

-- The one answer of the server to a request at a position.
local function ask(method, line, character)
  local answers = vim.lsp.buf_request_sync(buf, method, {
    textDocument = { uri = vim.uri_from_bufnr(buf) },
    position = { line = line, character = character },
  }, 10000)
  local answer = answers and answers[client]
  if not answer or answer.err then
    fail(method .. ' at ' .. line .. ':' .. character .. ' answered ' .. vim.inspect(answers))
    return nil
  end
  return answer.result
end
local function expect_in(what, text, wanted)
  if type(text) ~= 'string' or not text:find(wanted, 1, true) then
    fail(what .. ': ' .. vim.inspect(text) .. ' does not hold ' .. vim.inspect(wanted))
  end
end

local hover = ask('textDocument/hover', 5, 3)
expect_in('hover on .ellipse', hover and hover.contents.value, '.ellipse axis ratio [rotation step x y]')
expect_in('hover on .ellipse', hover and hover.contents.value, 'Defaults: `(250 1.0 0 5 500 320)`')
hover = ask('textDocument/hover', 1, 8)
expect_in('hover on red', hover and hover.contents.value, '**RED**: colour 4, `#AA0000`')

vim.api.nvim_buf_set_lines(buf, 6, 6, false, { '.co' })
local completion = ask('textDocument/completion', 6, 3)
local offered = {}
for _, item in ipairs(completion and completion.items or {}) do
  if vim.startswith(item.filterText or item.label, '.co') then table.insert(offered, item.label) end
end
expect_equal('completion after .co', offered, { '.color' })

local help = ask('textDocument/signatureHelp', 5, 13)
local signature = help and help.signatures[1]
expect_equal('signature inside .ellipse', signature and signature.label, '.ellipse axis ratio [rotation step x y]')
local active = signature and signature.parameters[help.activeParameter + 1]
expect_equal('parameter being typed', active and signature.label:sub(active.label[1] + 1, active.label[2]), 'ratio')

vim.lsp.stop_client(client)
vim.wait(5000, function() return vim.lsp.client_is_stopped(client) end, 10)
finish()
