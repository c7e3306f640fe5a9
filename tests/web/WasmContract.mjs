// The module built for the browser, run under node, against velmora-calc
// itself: "run" and "sweep" for a few designs. Texts must be equal; numbers
// may differ in their last bits (at most 4 ulp), as the wasm's libm is not
// glibc's.
//   node WasmContract.mjs velmora.wasm velmora-calc BaseRingCores.txt
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { loadModule } from './WasmModule.mjs';
import { ulps } from './Ulps.mjs';

const [wasmFile, calcProgram, dbFile] = process.argv.slice(2);
const call = await loadModule(wasmFile);
const db = readFileSync(dbFile);

function calc(args) {
  try {
    return execFileSync(calcProgram, ['--db', dbFile, ...args], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  } catch (failure) {
    return failure.stdout;  // a run that stopped exits with 1
  }
}


const failures = [];
function same(expected, actual, where) {
  if (typeof expected === 'number' && typeof actual === 'number') {
    if (expected !== actual && ulps(expected, actual) > 4) failures.push(`${where}: ${actual} is not ${expected}`);
    return;
  }
  if (typeof expected !== typeof actual || Array.isArray(expected) !== Array.isArray(actual) ||
      (expected === null) !== (actual === null)) {
    failures.push(`${where}: ${JSON.stringify(actual)} is not ${JSON.stringify(expected)}`);
  } else if (expected !== null && typeof expected === 'object') {
    const keys = Object.keys(expected), got = Object.keys(actual);
    if (keys.join() !== got.join()) failures.push(`${where}: keys ${got} are not ${keys}`);
    for (const key of keys) same(expected[key], actual[key], `${where}.${key}`);
  } else if (expected !== actual) {
    failures.push(`${where}: ${JSON.stringify(actual)} is not ${JSON.stringify(expected)}`);
  }
}

// A CSV's cells: numbers within the ulps, the rest exact.
function sameCsv(expected, actual, where) {
  const cells = (text) => text.split('\n').map((line) => line.split(','));
  const e = cells(expected), a = cells(actual);
  if (e.length !== a.length) return failures.push(`${where}: ${a.length} lines, not ${e.length}`);
  e.forEach((line, i) => line.forEach((cell, k) => {
    const x = Number(cell), y = Number(a[i][k]);
    same(cell === '' || Number.isNaN(x) ? cell : x, cell === '' || Number.isNaN(x) ? a[i][k] : y, `${where}[${i}][${k}]`);
  }));
}

const files = { 'BaseRingCores.txt': db.toString('base64') };
const sets = (list) => list.map((s) => s.split('='));
const setArgs = (list) => list.flatMap((s) => ['--set', s]);
const runs = [
  { what: 'the starting design', sets: [] },
  { what: 'boost on a stack', sets: ['F=200', 'I2=3'], core: 'T157', rings: 2 },
  { what: 'buck', sets: ['chopper=1', 'U2=5', 'I2=4'] },
  { what: 'every option', sets: ['ALtol=8', 'Ta=40', 'acloss=1', 'lossfit=1', 'tsw=50'] },
  { what: 'a stop', sets: ['U2=10'] },
];
for (const r of runs) {
  const args = [...setArgs(r.sets), ...(r.core ? ['--core', r.core] : []), ...(r.rings ? ['--rings', String(r.rings)] : []), '--json'];
  const reply = call({ command: 'run', files, sets: sets(r.sets), core: r.core ?? null, rings: r.rings ?? null });
  if (!reply.ok) failures.push(`run, ${r.what}: ${reply.error}`);
  else same(JSON.parse(calc(args)), reply.json, `run, ${r.what}`);
}
const sweeps = [
  { what: 'defaults', options: {}, args: [] },
  { what: 'ranges', options: { materials: '26,52', freq: '50:150:50', max_rings: 2, sort: 'volume', top: 10 },
    args: ['--materials', '26,52', '--freq', '50:150:50', '--max-rings', '2', '--sort', 'volume', '--top', '10'] },
];
for (const s of sweeps) {
  const json = call({ command: 'sweep', files, ...s.options });
  if (!json.ok) failures.push(`sweep, ${s.what}: ${json.error}`);
  else same(JSON.parse(calc(['--sweep', ...s.args, '--json'])), json.json, `sweep, ${s.what}`);
  const csv = call({ command: 'sweep', files, ...s.options, csv: true });
  if (!csv.ok) failures.push(`sweep CSV, ${s.what}: ${csv.error}`);
  else sameCsv(calc(['--sweep', ...s.args, '--csv']), Buffer.from(csv.csv, 'base64').toString('utf8'), `sweep CSV, ${s.what}`);
}

// Too large a request gets no buffer, and the call says so; the module goes on.
const refused = call.bytes(new Uint8Array(0), 64 * 1024 * 1024 + 1);
if (refused.ok !== false || !/^the request holds 67108865 bytes/.test(refused.error))
  failures.push(`an oversized request: ${JSON.stringify(refused)}`);
if (call({ command: 'run', files }).ok !== true) failures.push('no run after an oversized request');

if (failures.length > 0) {
  console.error(failures.slice(0, 40).join('\n'));
  process.exit(1);
}
console.log(`${runs.length} runs and ${sweeps.length} sweeps (JSON and CSV) as velmora-calc gives them`);
