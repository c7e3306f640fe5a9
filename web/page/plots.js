// Until the adviser's windows land: the command does nothing.

export async function openPlots(ctx) {
  return ctx;
}
