" Vim syntax file for zyp drawing scripts (*.zyp): commands, numbers, colour names, comments
" and the text of .text up to its ~. The lists are the program's (zyp --commands); a test keeps
" them the same.
if exists('b:current_syntax')
  finish
endif
syntax case ignore

" A line starting with a dot is a command; a word that is none is marked.
syntax match zypUnknown /^\.[^ ,\t]*/
syntax match zypCommand /^\.\%(init\|dot\|line\|box\|fbox\|arc3\|ellipse\|fellipse\|circle\|fcircle\|polygon\|fpolygon\|star\|fstar\|beep\|pitch\|text\|bye\|color\|backdrop\|aspect\|cgatext\|trace\|wave\|require\)\ze\%([ ,\t]\|$\)/
syntax match zypNumber /[-+]\=\%(\<\d\+\.\=\d*\|\.\d\+\)\%([eE][-+]\=\d\+\)\=/
" The word of .color and .backdrop, .cgatext and .trace, .require.
syntax match zypBadWord /\%(^\.\%(color\|backdrop\|require\)[ ,\t]\+\)\@<=[^ ,\t]\+/
syntax match zypColor /\%(^\.\%(color\|backdrop\)[ ,\t]\+\)\@<=\%(BLACK\|BLUE\|GREEN\|CYAN\|RED\|MAGENTA\|BROWN\|LTGRAY\|DKGRAY\|LTBLUE\|LTGREEN\|LTCYAN\|LTRED\|LTMAGENTA\|YELLOW\|WHITE\)\ze\%([ ,\t]\|$\)/
syntax match zypSwitch /\%(^\.\%(cgatext\|trace\)[ ,\t]\+\)\@<=\%(on\|off\)\ze\%([ ,\t]\|$\)/
syntax match zypAdapter /\%(^\.require[ ,\t]\+\)\@<=\%(cga\|ega\|vga\|mcga\|hgc\|ocga\|oega\|ovga\)\ze\%([ ,\t]\|$\)/
" The text of .text: after its row and column and one delimiter, up to a ~.
syntax match zypText /\%(^\.text[ ,\t]\+[^ ,\t]\+[ ,\t]\+[^ ,\t]\+[ ,\t]\)\@<=\~*[^~]*\~\=/
syntax match zypComment /^#.*/

highlight default link zypUnknown Error
highlight default link zypBadWord Error
highlight default link zypCommand Statement
highlight default link zypNumber Number
highlight default link zypColor Constant
highlight default link zypSwitch Boolean
highlight default link zypAdapter Type
highlight default link zypText String
highlight default link zypComment Comment

let b:current_syntax = 'zyp'
