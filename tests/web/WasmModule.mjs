// velmora.wasm under node's own WASI, called as the page calls it: the
// request's UTF-8 JSON in the module's buffer, the reply's out of it.
import { readFileSync } from 'node:fs';
import { WASI } from 'node:wasi';

export async function loadModule(file) {
  const wasi = new WASI({ version: 'preview1', args: [], env: {}, returnOnExit: false });
  const instance = await WebAssembly.instantiate(await WebAssembly.compile(readFileSync(file)),
                                                 { wasi_snapshot_preview1: wasi.wasiImport });
  wasi.initialize(instance);  // the reactor's constructors: the commands register
  const { memory, velmora_request, velmora_call, velmora_reply } = instance.exports;
  // A request of `size` bytes (a null buffer: the module refuses it, and the
  // call says why) and its reply.
  const callBytes = (bytes, size = bytes.length) => {
    const at = velmora_request(size);
    if (at !== 0) new Uint8Array(memory.buffer, at, size).set(bytes);
    const length = velmora_call();
    return JSON.parse(new TextDecoder().decode(new Uint8Array(memory.buffer, velmora_reply(), length)));
  };
  const call = (request) => callBytes(new TextEncoder().encode(JSON.stringify(request)));
  call.bytes = callBytes;
  return call;
}
