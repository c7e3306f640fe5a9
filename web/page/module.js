// The wasm module: instantiated once from the bytes bundled in the page, with
// a small WASI of its own, and called synchronously with a JSON request. A
// trap loses the instance; the next call gets a fresh one.
import { store, bundledBytes, toBase64, fromBase64 } from './store.js';
import { messageBox } from './boxes.js';
import { PageWords } from './layout.js';

let compiledModule = null;
let instance = null;

// The few system calls a reactor of wasi-libc makes: no arguments, no
// environment, no files (the module's store is its own), stdout and stderr
// to the console, the clock and randomness of the browser.
function wasiImports(memory) {
  const ENOSYS = 52, EBADF = 8;
  const view = () => new DataView(memory().buffer);
  const pending = { 1: '', 2: '' };
  const calls = {
    args_sizes_get(argc, size) { view().setUint32(argc, 0, true); view().setUint32(size, 0, true); return 0; },
    args_get() { return 0; },
    environ_sizes_get(count, size) { view().setUint32(count, 0, true); view().setUint32(size, 0, true); return 0; },
    environ_get() { return 0; },
    clock_time_get(id, precision, out) {
      const ns = id === 0 ? BigInt(Date.now()) * 1000000n : BigInt(Math.round(performance.now() * 1e6));
      view().setBigUint64(out, ns, true);
      return 0;
    },
    clock_res_get(id, out) { view().setBigUint64(out, 1000n, true); return 0; },
    random_get(buffer, length) {
      const bytes = new Uint8Array(memory().buffer, buffer, length);
      for (let i = 0; i < length; i += 65536) crypto.getRandomValues(bytes.subarray(i, Math.min(length, i + 65536)));
      return 0;
    },
    fd_write(fd, iovs, count, written) {
      if (fd !== 1 && fd !== 2) return EBADF;
      const v = view();
      let total = 0;
      for (let i = 0; i < count; ++i) {
        const base = v.getUint32(iovs + 8 * i, true), length = v.getUint32(iovs + 8 * i + 4, true);
        pending[fd] += new TextDecoder().decode(new Uint8Array(memory().buffer, base, length));
        total += length;
      }
      const lines = pending[fd].split('\n');
      pending[fd] = lines.pop();
      for (const line of lines) (fd === 1 ? console.log : console.error)(line);
      v.setUint32(written, total, true);
      return 0;
    },
    fd_prestat_get() { return EBADF; },
    fd_close() { return EBADF; },
    fd_fdstat_get() { return EBADF; },
    fd_seek() { return EBADF; },
    proc_exit(code) { throw new Error(`the module exited with ${code}`); },  // ends the call as a trap
  };
  return new Proxy(calls, { get: (target, name) => target[name] ?? (() => ENOSYS) });
}

// The instance's exports become the module's before its constructors run,
// so that what they print finds the memory.
function start(wasmInstance) {
  instance = wasmInstance.exports;
  instance._initialize?.();
}

function imports() {
  return { wasi_snapshot_preview1: wasiImports(() => instance.memory) };
}

// Compiles and instantiates the bundled module, once, at the page's start,
// as it inflates (the page carries it deflated).
export async function loadModule() {
  const packed = new Blob([bundledBytes('velmora-wasm')]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  const result = await WebAssembly.instantiateStreaming(
    new Response(packed, { headers: { 'Content-Type': 'application/wasm' } }), imports());
  compiledModule = result.module;
  start(result.instance);
}

// A request to the module and its reply, both as objects. After a trap the
// reply is {ok: false, trap: true} and the next call runs on a new instance.
export function callModule(command, args = {}) {
  try {
    if (instance === null) start(new WebAssembly.Instance(compiledModule, imports()));
    const request = new TextEncoder().encode(JSON.stringify({ ...args, command }));
    // No buffer (0) for a request the module will not take: its call then
    // answers with the refusal, and nothing may be copied to address 0.
    const at = instance.velmora_request(request.length);
    if (at !== 0) new Uint8Array(instance.memory.buffer, at, request.length).set(request);
    const size = instance.velmora_call();
    const reply = new Uint8Array(instance.memory.buffer, instance.velmora_reply(), size);
    return JSON.parse(new TextDecoder().decode(reply));
  } catch (e) {
    // A trap, an exit, or a reply out of the memory or not JSON: the
    // instance is not to be trusted any more.
    console.error(`velmora: ${command}: ${e.message}`);
    instance = null;
    return { ok: false, trap: true };
  }
}

// The files a command reads that the page ships when the store has none.
const shippedCopies = { 'ReadMe.txt': 'velmora-readme' };

// A command on the files of the store: under the store's lock, the files
// named in `reads` go to the module with the request, and what it wrote or
// removed goes back to the store, each file whole. After a trap the user is
// told that the command failed, the window starts again and the result is
// null.
export async function command(name, args = {}, reads = []) {
  const reply = await navigator.locks.request('velmora-store', async () => {
    const files = {};
    for (const file of reads) {
      let bytes = await store.read(file);
      if (bytes === null && shippedCopies[file]) bytes = bundledBytes(shippedCopies[file]);
      files[file] = bytes === null ? null : toBase64(bytes);
    }
    const answer = callModule(name, { ...args, files });
    for (const [file, bytes] of Object.entries(answer.written ?? {})) await store.write(file, fromBase64(bytes));
    for (const file of answer.removed ?? []) await store.remove(file);
    return answer;
  });
  if (reply.trap) {
    await messageBox(PageWords.programName, PageWords.commandFailed);
    // The new module holds neither the window's state nor the files: the
    // window starts again, as after a change of store.
    document.dispatchEvent(new Event('velmora-store-changed'));
    return null;
  }
  return reply;
}
