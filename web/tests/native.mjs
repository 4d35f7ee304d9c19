// native.mjs: the native headless zyp on the same script, for the page to be compared with.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

export const NATIVE = process.env.ZYP_NATIVE || path.resolve(here, '../../build/zyp');
export const OUTPUT = process.env.ZYP_WEB_OUTPUT || path.resolve(here, '../../build-web/test-output');
fs.mkdirSync(OUTPUT, { recursive: true });

// The picture and sound of script (named name) on adapter: {png, wav} bytes.
export function nativeRun(script, name, adapter, monitor = '', tint = 'white') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zyp-web-'));
  try {
    fs.writeFileSync(path.join(dir, name), script);
    const args = ['--headless', `--adapter=${adapter}`, '--png=run.png', '--audio=run.wav', '-q', name];
    if (monitor) args.unshift(`--monitor=${monitor}`);
    if (tint !== 'white') args.unshift(`--tint=${tint}`);
    execFileSync(NATIVE, args, { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
    return { png: fs.readFileSync(path.join(dir, 'run.png')), wav: fs.readFileSync(path.join(dir, 'run.wav')) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
