// Bundles the page into one HTML file that works opened from disk:
//   node bundle.mjs --pages <dir> --layout <layout.json> --wasm <velmora.wasm>
//                   --cores <BaseRingCores.txt> --readme <ReadMe.txt> --icon <icon.png>
//                   --out <velmora.html>
// The page's files are ES modules whose imports are top-of-file lines
// `import { a, b } from './file.js';` and whose exports are the `export`
// keyword before a top-level declaration; top-level names are unique across
// the files. So the bundle is the files in dependency order, app.js last,
// without their import lines and `export ` prefixes, in one module script.
// The data travel in inert script elements: JSON as it is, bytes as base64,
// the module deflated first (half the page to parse; the page inflates it as
// it compiles).
import { readFileSync, writeFileSync, readdirSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { deflateRawSync } from 'node:zlib';

function options(argv) {
  const out = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`bad argument ${argv[i]}`);
    out[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of ['pages', 'layout', 'wasm', 'cores', 'readme', 'icon', 'out'])
    if (!out[name]) throw new Error(`--${name} is missing`);
  return out;
}

const importLine = /^import \{[^}]*\} from '\.\/([\w-]+\.js)';$/;
const declaration = /^(?:export )?(?:async )?(?:function\*?|class|const|let) ([\w$]+)/;

// The files reachable from the entry, each after the files it imports.
function ordered(pages, entry) {
  const order = [];
  const state = new Map();  // name -> 'visiting' | 'done'
  const visit = (name, from) => {
    if (state.get(name) === 'done') return;
    if (state.get(name) === 'visiting') throw new Error(`${from} and ${name} import each other`);
    state.set(name, 'visiting');
    const lines = readFileSync(join(pages, name), 'utf8').split('\n');
    const imports = [];
    let body = 0;
    for (; body < lines.length; ++body) {
      const line = lines[body].trim();
      if (line === '' || line.startsWith('//')) continue;
      const m = importLine.exec(line);
      if (!m) break;
      imports.push(m[1]);
    }
    const rest = lines.slice(body);
    if (rest.some((l) => /^\s*import[\s{(]/.test(l) && !l.trim().startsWith('//')))
      throw new Error(`${name}: an import below the top of the file`);
    if (rest.some((l) => /^export /.test(l) && !declaration.test(l)))
      throw new Error(`${name}: an export that is not a declaration`);
    for (const dep of imports) visit(dep, name);
    state.set(name, 'done');
    order.push({ name, body: rest.map((l) => l.replace(/^export /, '')).join('\n') });
  };
  visit(entry, entry);
  return order;
}

function checkNames(files) {
  const seen = new Map();
  for (const { name, body } of files)
    for (const line of body.split('\n')) {
      const m = declaration.exec(line);
      if (!m) continue;
      if (seen.has(m[1])) throw new Error(`${m[1]} is declared in ${seen.get(m[1])} and in ${name}`);
      seen.set(m[1], name);
    }
}

// Text inside a script element must not end it.
function scriptSafe(text, what) {
  if (/<\/script/i.test(text)) throw new Error(`${what} holds "</script"`);
  return text;
}

function dataScript(id, type, text) {
  return `<script type="${type}" id="${id}">${scriptSafe(text, id)}</script>\n`;
}

function main() {
  const o = options(process.argv.slice(2));
  const files = ordered(o.pages, 'app.js');
  const unused = readdirSync(o.pages).filter((f) => f.endsWith('.js') && !files.some((x) => x.name === f));
  if (unused.length > 0) throw new Error(`not imported by app.js: ${unused.join(', ')}`);
  checkNames(files);
  const css = readdirSync(o.pages).filter((f) => f.endsWith('.css')).sort()
    .map((f) => readFileSync(join(o.pages, f), 'utf8')).join('\n');
  const layout = readFileSync(o.layout, 'utf8').trim().replace(/<\//g, '<\\/');
  const caption = JSON.parse(layout).templates['102']?.caption ?? 'Velmora';
  const escaped = caption.replace(/&/g, '&amp;').replace(/</g, '&lt;');
  const js = files.map((f) => `// ${f.name}\n${f.body}`).join('\n');
  const html = '<!DOCTYPE html>\n<html lang="ru">\n<head>\n<meta charset="utf-8">\n' +
    `<meta name="viewport" content="width=device-width">\n<title>${escaped}</title>\n` +
    `<link rel="icon" type="image/png" href="data:image/png;base64,${readFileSync(o.icon).toString('base64')}">\n` +
    `<style>\n${scriptSafe(css, 'the style')}</style>\n</head>\n<body>\n` +
    dataScript('velmora-layout', 'application/json', layout) +
    dataScript('velmora-wasm', 'application/octet-stream',
      deflateRawSync(readFileSync(o.wasm), { level: 9 }).toString('base64')) +
    dataScript('velmora-cores', 'application/octet-stream', readFileSync(o.cores).toString('base64')) +
    dataScript('velmora-readme', 'application/octet-stream', readFileSync(o.readme).toString('base64')) +
    `<script type="module">\n${scriptSafe(js, 'the page\'s code')}\n</script>\n</body>\n</html>\n`;
  mkdirSync(dirname(o.out), { recursive: true });
  writeFileSync(o.out, html);
}

try {
  main();
} catch (e) {
  console.error(`bundle: ${e.message}`);
  process.exit(1);
}
