// Until the adviser's windows land: the command does nothing.

export async function openReport(ctx) {
  return ctx;
}
