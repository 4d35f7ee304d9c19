" Vim filetype detection for zyp drawing scripts.
autocmd BufNewFile,BufRead *.zyp setfiletype zyp
