// Every dialog template of the window by its number, and the page's own
// words, as velmora-layout wrote them at build time into the page.
const layoutData = JSON.parse(document.getElementById('velmora-layout').textContent);

export const Layout = layoutData.templates;
export const PageWords = layoutData.words;
