// The module's "bench" command under node: the same work as bench_web_module
// natively, timed inside the module.
//   node WasmBench.mjs velmora.wasm BaseRingCores.txt [calculation runs] [search runs]
import { readFileSync } from 'node:fs';
import { loadModule } from './WasmModule.mjs';

const [wasmFile, dbFile, calculations = '20000', searches = '10'] = process.argv.slice(2);
const started = performance.now();
const call = await loadModule(wasmFile);
const ready = performance.now() - started;
const files = { 'BaseRingCores.txt': readFileSync(dbFile).toString('base64') };
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const calc = call({ command: 'bench', what: 'calculation', runs: Number(calculations) });
const search = call({ command: 'bench', what: 'search', runs: Number(searches), files });
if (!calc.ok || !search.ok) throw new Error(calc.error ?? search.error);
console.log(`module ready: ${ready.toFixed(1)} ms`);
console.log(`calculation: ${(calc.total / calc.runs * 1e6).toFixed(2)} us on average, ${(median(calc.seconds) * 1e6).toFixed(2)} us median, ${(Math.min(...calc.seconds) * 1e6).toFixed(2)} us least of ${calc.runs}`);
console.log(`search of ${search.designs} designs: ${(search.total / search.runs * 1e3).toFixed(2)} ms on average, ${(median(search.seconds) * 1e3).toFixed(2)} ms median, ${(Math.min(...search.seconds) * 1e3).toFixed(2)} ms least of ${search.runs}`);
