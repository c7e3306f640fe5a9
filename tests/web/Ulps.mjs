// How many doubles lie between a and b: the tests take numbers within 4 as
// the same, because glibc's and musl's (and the browser's) libm differ in
// the last bits.
export function ulps(a, b) {
  const bits = (x) => {
    const view = new DataView(new ArrayBuffer(8));
    view.setFloat64(0, x);
    const n = view.getBigInt64(0);
    return n < 0n ? -(n & 0x7fffffffffffffffn) : n;
  };
  const d = bits(a) - bits(b);
  return Number(d < 0n ? -d : d);
}
