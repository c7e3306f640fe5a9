// The page's bundler: the files in dependency order without their import
// lines and export prefixes, and the refusals that keep one module script
// from failing in the browser.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { inflateRawSync } from 'node:zlib';
import { repository } from './harness.mjs';

function bundle(files) {
  const folder = mkdtempSync(join(tmpdir(), 'velmora-bundle-'));
  try {
    const pages = join(folder, 'pages');
    mkdirSync(pages);
    for (const [name, text] of Object.entries(files)) writeFileSync(join(pages, name), text);
    writeFileSync(join(folder, 'layout.json'), '{"templates":{"102":{"caption":"A & <B>"}},"words":{}}');
    writeFileSync(join(folder, 'bytes'), Uint8Array.of(0, 255));
    const out = join(folder, 'page.html');
    const run = spawnSync(process.execPath, [join(repository, 'web/page/bundle.mjs'), '--pages', pages,
      '--layout', join(folder, 'layout.json'), '--wasm', join(folder, 'bytes'), '--cores', join(folder, 'bytes'),
      '--readme', join(folder, 'bytes'), '--icon', join(folder, 'bytes'), '--out', out], { encoding: 'utf8' });
    return { status: run.status, error: run.stderr, html: run.status === 0 ? readFileSync(out, 'utf8') : '' };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

test('the bundle puts each file after those it imports, as one module script', () => {
  const { status, html, error } = bundle({
    'app.js': "// entry\nimport { b } from './b.js';\nimport { a } from './a.js';\n\nb(a);\n",
    'b.js': "import { a } from './a.js';\n\nexport function b(x) {\n  return a + x;\n}\n",
    'a.js': 'export const a = 1;\nconst unexported = 2;\n',
    'page.css': 'body { margin: 0; }\n',
  });
  assert.equal(status, 0, error);
  const script = html.slice(html.indexOf('<script type="module">'));
  assert.ok(script.indexOf('const a = 1;') < script.indexOf('function b(x)'));
  assert.ok(script.indexOf('function b(x)') < script.indexOf('b(a);'));
  assert.doesNotMatch(script, /import |export /);
  assert.match(html, /<title>A &amp; &lt;B><\/title>/);
  assert.match(html, /<script type="application\/octet-stream" id="velmora-cores">AP8=<\/script>/);
  const wasm = /id="velmora-wasm">([^<]*)</.exec(html)[1];
  assert.deepEqual([...inflateRawSync(Buffer.from(wasm, 'base64'))], [0, 255], 'the module goes deflated');
  assert.match(html, /<style>\nbody \{ margin: 0; \}/);
});

test('the bundle refuses what would break the one script', () => {
  const cases = [
    [{ 'app.js': "import { a } from './a.js';\n", 'a.js': 'export const a = 1;\n', 'b.js': 'const a = 2;\n' },
      'not imported by app.js: b.js'],
    [{ 'app.js': "import { a } from './a.js';\nimport { b } from './b.js';\n", 'a.js': 'export const a = 1;\n',
      'b.js': 'export const b = 1;\nfunction a() {}\n' }, 'a is declared in a.js and in b.js'],
    [{ 'app.js': "const x = 1;\nimport { a } from './a.js';\n", 'a.js': 'export const a = 1;\n' },
      'app.js: an import below the top of the file'],
    [{ 'app.js': "import { a } from './a.js';\n", 'a.js': "import { b } from './b.js';\nexport const a = 1;\n",
      'b.js': "import { a } from './a.js';\nexport const b = 1;\n" }, 'import each other'],
    [{ 'app.js': 'export default 1;\n' }, 'app.js: an export that is not a declaration'],
    [{ 'app.js': "const s = '</script>';\n" }, 'holds "</script"'],
  ];
  for (const [files, message] of cases) {
    const { status, error } = bundle(files);
    assert.equal(status, 1, message);
    assert.ok(error.includes(message), `${message}: ${error}`);
  }
});
