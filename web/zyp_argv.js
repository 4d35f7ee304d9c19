// zyp_argv.js: the zyp command's arguments laid out in the module's memory for main, shared by
// the page's two workers, the run worker (run.js) and the lint worker (lint.js). Returns the
// argv pointer and its free.
'use strict';
function zypArgv(Z, args) {
  const pointers = args.map((a) => {
    const n = Z.lengthBytesUTF8(a) + 1, at = Z._malloc(n);
    Z.stringToUTF8(a, at, n);
    return at;
  });
  const argv = Z._malloc(4 * (args.length + 1));
  pointers.forEach((p, i) => { Z.HEAPU32[(argv >> 2) + i] = p; });
  Z.HEAPU32[(argv >> 2) + args.length] = 0;
  return { argv, free: () => { pointers.forEach((p) => Z._free(p)); Z._free(argv); } };
}
