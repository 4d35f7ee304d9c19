// editor.js: the page's script editor (CodeMirror 6, bundled into dist/editor.js by esbuild as
// window.ZypEditor):
// the language's highlighting, completion and hovers from the reference the module exports,
// and the warnings of a run in the lint worker marked as the user types.
import { EditorState } from '@codemirror/state';
import { EditorView, keymap, lineNumbers, highlightActiveLine, highlightActiveLineGutter, drawSelection,
         hoverTooltip } from '@codemirror/view';
import { defaultKeymap, history, historyKeymap, insertNewline } from '@codemirror/commands';
import { StreamLanguage, HighlightStyle, syntaxHighlighting } from '@codemirror/language';
import { tags } from '@lezer/highlight';
import { autocompletion, completionKeymap } from '@codemirror/autocomplete';
import { linter, lintGutter, forceLinting } from '@codemirror/lint';

// The words a parameter takes, by the reference's "values".
function wordsOf(reference) {
  const upper = (list) => new Set(list.map((w) => w.name.toUpperCase()));
  return { color: upper(reference.colors), adapter: new Set(reference.adapters.map((a) => a.name.toLowerCase())),
           switch: upper(reference.switches) };
}

// The language as tokens: a comment line, the command word, then its parameters as the
// reference says (numbers, colour names, adapters, ON/OFF, text up to a ~).
function zypLanguage(reference) {
  const commands = new Map(reference.commands.map((c) => [c.word, c]));
  const words = wordsOf(reference);
  return StreamLanguage.define({
    name: 'zyp',
    startState: () => ({ command: null, param: 0, text: false }),
    copyState: (s) => ({ ...s }),
    token(stream, state) {
      if (stream.sol()) {
        state.command = null;
        state.param = 0;
        state.text = false;
        if (stream.peek() === '#') { stream.skipToEnd(); return 'comment'; }
        if (stream.match(/^\.[^\s,]*/)) {
          state.command = commands.get(stream.current().toLowerCase()) || null;
          return state.command ? 'keyword' : 'invalid';
        }
      }
      if (state.text) {
        if (stream.skipTo('~')) { stream.next(); state.text = false; } else stream.skipToEnd();
        return 'string';
      }
      if (stream.eatSpace() || stream.eat(',')) return null;
      const c = state.command;
      const p = c && c.params[c.list ? state.param % 2 : Math.min(state.param, c.params.length - 1)];
      if (p && p.values === 'text') {
        state.text = true;
        if (stream.skipTo('~')) { stream.next(); state.text = false; } else stream.skipToEnd();
        return 'string';
      }
      state.param++;
      if (stream.match(/^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?(?=[\s,]|$)/)) return 'number';
      stream.match(/^[^\s,]+/);
      const word = stream.current();
      if (words.color.has(word.toUpperCase())) return 'atom';
      if (words.switch.has(word.toUpperCase())) return 'bool';
      if (words.adapter.has(word.toLowerCase())) return 'typeName';
      return 'variableName';
    },
    languageData: { commentTokens: { line: '#' } },
  });
}

const style = HighlightStyle.define([
  { tag: tags.keyword, color: '#55ffff', fontWeight: 'bold' },
  { tag: tags.invalid, color: '#ff5555', textDecoration: 'underline wavy' },
  { tag: tags.number, color: '#ffff55' },
  { tag: tags.atom, color: '#ff55ff' },
  { tag: tags.bool, color: '#55ff55' },
  { tag: tags.typeName, color: '#55ff55' },
  { tag: tags.string, color: '#ffffff' },
  { tag: tags.comment, color: '#8a93b8', fontStyle: 'italic' },
  { tag: tags.variableName, color: '#e4e4ee' },
]);

const theme = EditorView.theme({
  '&': { height: '100%', backgroundColor: '#060a1e', color: '#e4e4ee', fontSize: '13px' },
  '.cm-scroller': { fontFamily: 'ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace', lineHeight: '1.4' },
  '.cm-content': { caretColor: '#55ffff' },
  '&.cm-focused .cm-cursor': { borderLeftColor: '#55ffff', borderLeftWidth: '2px' },
  '.cm-gutters': { backgroundColor: '#0b1230', color: '#5a6496', borderRight: '1px solid #2b3a7a' },
  '.cm-activeLine': { backgroundColor: '#111a40' },
  '.cm-activeLineGutter': { backgroundColor: '#141d45', color: '#9aa3c8' },
  '&.cm-focused .cm-selectionBackground, .cm-selectionBackground, .cm-content ::selection': { backgroundColor: '#2b3f9a' },
  '.cm-tooltip': { backgroundColor: '#141d45', color: '#e4e4ee', border: '1px solid #55ffff' },
  '.cm-tooltip-autocomplete > ul > li[aria-selected]': { backgroundColor: '#00807f', color: '#fff' },
  '.cm-completionDetail': { color: '#9aa3c8', marginLeft: '1em' },
  '.cm-hover': { padding: '4px 8px', maxWidth: '36em', fontFamily: 'system-ui, sans-serif' },
  '.cm-hover code': { fontFamily: 'ui-monospace, monospace', color: '#55ffff' },
  '.cm-swatch': { display: 'inline-block', width: '1em', height: '1em', verticalAlign: 'middle', border: '1px solid #888',
                  marginRight: '0.4em' },
  '.cm-diagnostic-error': { borderLeftColor: '#ff5555' },
  '.cm-diagnostic-warning': { borderLeftColor: '#ffff55' },
  '.cm-panels': { backgroundColor: '#141d45', color: '#e4e4ee' },
}, { dark: true });

// What may be typed at pos: commands after a dot at the start of a line, then the words the
// parameter being typed takes.
function completions(reference) {
  const words = { color: reference.colors.map((c) => ({ label: c.name, type: 'constant', detail: `${c.index} ${c.rgb}` })),
                  adapter: reference.adapters.map((a) => ({ label: a.name, type: 'enum', detail: a.what })),
                  switch: reference.switches.map((w) => ({ label: w.name, type: 'keyword', detail: w.what })) };
  const commands = reference.commands.map((c) => ({ label: c.word, type: 'function', detail: c.signature.slice(c.word.length + 1),
                                                    info: c.line }));
  const byWord = new Map(reference.commands.map((c) => [c.word, c]));
  return (context) => {
    const line = context.state.doc.lineAt(context.pos);
    const before = line.text.slice(0, context.pos - line.from);
    const start = /^\.[^\s,]*$/.exec(before);
    if (start) return { from: line.from, options: commands, validFor: /^\.[\w\d]*$/ };
    const m = /^(\.[^\s,]+)[\s,]+(?:[^\s,]+[\s,]+)*?([^\s,]*)$/.exec(before);
    if (!m) return null;
    const c = byWord.get(m[1].toLowerCase());
    if (!c || c.list) return null;
    const tokens = before.slice(m[1].length).split(/[\s,]+/).filter(Boolean);
    const typing = /[\s,]$/.test(before) ? tokens.length : tokens.length - 1;
    const p = c.params[typing];
    if (!p || !words[p.values]) return null;
    return { from: context.pos - (/[\s,]$/.test(before) ? 0 : tokens[tokens.length - 1].length),
             options: words[p.values], validFor: /^[\w-]*$/ };
  };
}

// What the word under the pointer is: a command's signature, defaults and line; a colour's
// index with a swatch; an adapter, a monitor or a switch word's line.
function hovers(reference) {
  const commands = new Map(reference.commands.map((c) => [c.word, c]));
  const colors = new Map(reference.colors.map((c) => [c.name.toUpperCase(), c]));
  const others = new Map([...reference.adapters, ...reference.monitors, ...reference.switches]
    .map((w) => [w.name.toUpperCase(), w]));
  return hoverTooltip((view, pos) => {
    const line = view.state.doc.lineAt(pos);
    let from = pos - line.from, to = from;
    const text = line.text;
    while (from > 0 && !/[\s,]/.test(text[from - 1])) from--;
    while (to < text.length && !/[\s,]/.test(text[to])) to++;
    if (from === to) return null;
    const word = text.slice(from, to);
    const dom = document.createElement('div');
    dom.className = 'cm-hover';
    const add = (tag, content, cls) => {
      const e = document.createElement(tag);
      e.textContent = content;
      if (cls) e.className = cls;
      dom.appendChild(e);
      return e;
    };
    const c = from === 0 ? commands.get(word.toLowerCase()) : null;
    const color = colors.get(word.toUpperCase()), other = others.get(word.toUpperCase());
    if (c) {
      add('code', c.signature);
      const defaults = c.params.filter((p) => p.fallback !== null && p.fallback !== undefined).map((p) => p.fallback);
      if (defaults.length) add('div', `defaults: ${defaults.join(' ')}`);
      add('div', c.line);
      for (const p of c.params) add('div', `${p.name}: ${p.about}`, 'cm-hover-param');
      add('div', `e.g. ${c.example}`);
    } else if (color) {
      const line1 = add('div', '');
      const swatch = document.createElement('span');
      swatch.className = 'cm-swatch';
      swatch.style.backgroundColor = color.rgb;
      line1.appendChild(swatch);
      line1.appendChild(document.createTextNode(`${color.name}: colour ${color.index}, ${color.rgb} on the default screen`));
    } else if (other) {
      add('div', `${other.name}: ${other.what}`);
    } else {
      return null;
    }
    return { pos: line.from + from, end: line.from + to, above: true, create: () => ({ dom }) };
  });
}

const LINT_CHARS = 4000000;

export function createEditor({ parent, text = '', reference, lint, onRun, onChange }) {
  // A long script is checked as far as its first LINT_CHARS (whole lines): the check is cut
  // at its time limit anyway, and the text handed to the worker stays small.
  const head = (state) => state.doc.length <= LINT_CHARS ? state.doc.toString()
    : state.sliceDoc(0, state.doc.lineAt(LINT_CHARS).from);
  const lintSource = lint ? [linter((view) => lint(head(view.state)), { delay: 300 }), lintGutter()] : [];
  const language = reference ? [zypLanguage(reference), autocompletion({ override: [completions(reference)] }),
                                hovers(reference)] : [];
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc: text,
      extensions: [
        lineNumbers(), highlightActiveLineGutter(), highlightActiveLine(), drawSelection(), history(),
        // Enter breaks the line and no more: a script has no indentation to work out (which would
        // parse the script up to the cursor).
        keymap.of([{ key: 'Mod-Enter', run: () => { if (onRun) onRun(); return true; } }, { key: 'Enter', run: insertNewline },
                   ...completionKeymap, ...historyKeymap, ...defaultKeymap]),
        syntaxHighlighting(style), theme, language, lintSource,
        EditorView.contentAttributes.of({ 'aria-label': 'Script' }),
        EditorView.updateListener.of((u) => { if (u.docChanged && onChange) onChange(); }),
      ],
    }),
  });
  return {
    view,
    text: () => view.state.doc.toString(),
    setText: (t) => view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: t } }),
    selectLine(n) {
      if (n < 1 || n > view.state.doc.lines) return;
      const line = view.state.doc.line(n);
      view.dispatch({ selection: { anchor: line.from, head: line.to }, scrollIntoView: true });
      view.focus();
    },
    selected: () => { const r = view.state.selection.main; return view.state.sliceDoc(r.from, r.to); },
    focus: () => view.focus(),
    relint: () => forceLinting(view),
  };
}

window.ZypEditor = { createEditor };
