// "Подбор сердечника": the adviser's window over the main window's design.
// The module searches, words and ranks; the page shows the filters, the
// material list, the table with its sortable headers and column choice, and
// the scatter of loss against wound volume as SVG. "Применить" hands the
// chosen design to the main window.
import { DialogView } from './dialog.js';
import { command } from './module.js';
import { messageBox } from './boxes.js';

const kAdviserTemplate = 141;
const kAdviserApply = 1, kAdviserClose = 2;
const kAdviserMaterials = 1201, kAdviserSearch = 1220, kAdviserStop = 1221, kAdviserProgress = 1222;
const kAdviserSaveTable = 1225, kAdviserTable = 1250, kAdviserPlot = 1251, kAdviserEdge = 1248;
const kAdviserMaxRings = 1202;
const kAdviserCoreColumn = 0;
const kAdviserPickRadius = 8;  // px: how near a click must come to a point
const kAdviserSvg = 'http://www.w3.org/2000/svg';

let adviserStyled = false;

// The adviser's own look: the table and the material list as the desktop's
// item views, the plot's frame.
function adviserStyle() {
  if (adviserStyled) return;
  adviserStyled = true;
  const style = document.createElement('style');
  style.textContent = `
.adviser-list, .adviser-table { position: absolute; inset: 0; overflow: auto; background: #fff;
  border: 1px solid var(--shadow, #a0a0a0); box-sizing: border-box; }
.adviser-list label { display: flex; gap: 4px; align-items: center; padding: 0 3px; white-space: nowrap; }
.adviser-table table { border-collapse: collapse; font: inherit; min-width: 100%; }
.adviser-table th { position: sticky; top: 0; background: #efefef; font-weight: normal; white-space: pre;
  border-right: 1px solid #c8c8c8; border-bottom: 1px solid #a0a0a0; padding: 1px 4px; cursor: default;
  user-select: none; }
.adviser-table th[data-sorted="up"]::after { content: " \\25B2"; font-size: 70%; }
.adviser-table th[data-sorted="down"]::after { content: " \\25BC"; font-size: 70%; }
.adviser-table td { padding: 0 4px; white-space: nowrap; text-align: right; }
.adviser-table td.adviser-text { text-align: left; }
.adviser-table tr:nth-child(even) td { background: #f5f5f5; }
.adviser-table tr.adviser-selected td { background: var(--select, #308cc6); color: #fff; }
.adviser-table:focus { outline: 1px dotted #000; outline-offset: -2px; }
.adviser-columns { position: fixed; z-index: 1000; background: #fff; border: 1px solid #7a7a7a;
  box-shadow: 0 2px 6px rgb(0 0 0 / 25%); padding: 2px 0; }
.adviser-columns label { display: flex; gap: 4px; padding: 1px 8px; white-space: nowrap; }
.adviser-plot { position: absolute; inset: 0; background: #fff; border: 1px solid var(--shadow, #a0a0a0);
  box-sizing: border-box; }
`;
  document.head.append(style);
}

function adviserSvgElement(name, attributes = {}, text = null) {
  const element = document.createElementNS(kAdviserSvg, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  if (text !== null) element.textContent = text;
  return element;
}

// The scatter as the module laid it out: the frame, grid and ticks, the
// titles, the designs as dots (darker where they crowd), the front joined
// over them, the marked design ringed, and the legend.
function drawAdviserScatter(svg, scatter, marked) {
  const { width, height, frame } = scatter;
  svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
  svg.setAttribute('width', width);
  svg.setAttribute('height', height);
  svg.replaceChildren();
  const left = frame.left, top = frame.top, right = frame.left + frame.width, bottom = frame.top + frame.height;
  svg.append(adviserSvgElement('rect', { x: 0, y: 0, width, height, fill: '#fff' }));
  const colours = scatter.colours;
  const grid = adviserSvgElement('g', { stroke: colours.grid, 'stroke-width': 1 });
  for (const t of scatter.xticks) grid.append(adviserSvgElement('line', { x1: t.at, y1: top, x2: t.at, y2: bottom }));
  for (const t of scatter.yticks) grid.append(adviserSvgElement('line', { x1: left, y1: t.at, x2: right, y2: t.at }));
  svg.append(grid);
  svg.append(adviserSvgElement('rect', { x: left + 0.5, y: top + 0.5, width: frame.width, height: frame.height,
    fill: 'none', stroke: '#000' }));
  const labels = adviserSvgElement('g', { 'font-size': 11, fill: '#000' });
  for (const t of scatter.xticks)
    labels.append(adviserSvgElement('text', { x: t.at, y: bottom + 15, 'text-anchor': 'middle', class: 'xtick' }, t.text));
  for (const t of scatter.yticks)
    labels.append(adviserSvgElement('text', { x: left - 5, y: t.at + 4, 'text-anchor': 'end', class: 'ytick' }, t.text));
  labels.append(adviserSvgElement('text', { x: (left + right) / 2, y: bottom + 31, 'text-anchor': 'middle' },
    scatter.xTitle));
  labels.append(adviserSvgElement('text', { x: 0, y: 0, 'text-anchor': 'middle',
    transform: `translate(12 ${(top + bottom) / 2}) rotate(-90)` }, scatter.yTitle));
  svg.append(labels);
  if (scatter.empty) {
    svg.append(adviserSvgElement('text', { x: (left + right) / 2, y: (top + bottom) / 2, 'text-anchor': 'middle',
      'font-size': 11 }, scatter.empty));
    return;
  }
  // The designs as dots of 3 × 3 px, each pixel shaded by how many cover it.
  const cloud = adviserSvgElement('g', { 'data-cloud': '', 'shape-rendering': 'crispEdges' });
  for (const [colour, pixels] of Object.entries(scatter.cloud)) {
    let d = '';
    for (let i = 0; i < pixels.length; i += 2) d += `M${pixels[i]} ${pixels[i + 1]}h1v1h-1z`;
    cloud.append(adviserSvgElement('path', { d, fill: colour }));
  }
  svg.append(cloud);
  const front = scatter.front.map((row) => scatter.points[row]).filter(Boolean);
  const line = front.map((at) => `${at[0]},${at[1]}`).join(' ');
  for (const [colour, widen] of [['#fff', 1.5], [colours.front, 0]]) {
    svg.append(adviserSvgElement('polyline', { points: line, fill: 'none', stroke: colour, 'stroke-width': 1.5 + 2 * widen }));
    const dots = adviserSvgElement('g', widen === 0 ? { fill: colour, 'data-front': '' } : { fill: colour });
    for (const at of front) dots.append(adviserSvgElement('circle', { cx: at[0], cy: at[1], r: 4 + widen }));
    svg.append(dots);
  }
  const markAt = marked === null ? null : scatter.points[marked];
  if (markAt)
    svg.append(adviserSvgElement('circle', { cx: markAt[0], cy: markAt[1], r: 7, fill: 'none', stroke: colours.mark,
      'stroke-width': 2, 'data-marked': String(marked) }));
  // The legend, in one line above the frame's right end.
  const legend = adviserSvgElement('g', { 'font-size': 11 });
  const best = adviserSvgElement('text', { x: right, y: top - 6, 'text-anchor': 'end' }, scatter.legend[1]);
  legend.append(best);
  svg.append(legend);
  const bestWidth = best.getComputedTextLength ? best.getComputedTextLength() : 150;
  let x = right - bestWidth - 12;
  legend.append(adviserSvgElement('circle', { cx: x + 4, cy: top - 10, r: 4, fill: colours.front }));
  const crowd = adviserSvgElement('text', { x: x - 8, y: top - 6, 'text-anchor': 'end' }, scatter.legend[0]);
  legend.append(crowd);
  x -= 8 + (crowd.getComputedTextLength ? crowd.getComputedTextLength() : 150);
  legend.append(adviserSvgElement('rect', { x: x - 13, y: top - 11.5, width: 3, height: 3, fill: colours.sparse }));
  legend.append(adviserSvgElement('rect', { x: x - 9, y: top - 11.5, width: 3, height: 3, fill: colours.dense }));
}

// The file the page saves, offered as a download.
export function adviserDownload(name, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}

export function adviserBytes(base64) {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

async function adviserBoxes(reply) {
  for (const box of reply?.boxes ?? []) await messageBox(box.caption, box.text);
}

class AdviserWindow {
  constructor(ctx, opened) {
    this.ctx = ctx;
    this.view = new DialogView(kAdviserTemplate);
    this.columns = opened.columns;
    this.switches = opened.switches;
    this.hidden = new Set(opened.filters.hiddenColumns);
    this.search = null;  // the module's number of the search shown
    this.rows = [];
    this.order = [];
    this.delta = [];
    this.scatter = null;
    this.selected = null;  // the result row selected
    this.sort = { column: 'Ptot', descending: false };
    this.choice = null;
    adviserStyle();
    this.view.transferIn({ texts: opened.filters.texts, checks: opened.filters.checks });
    this.view.transferIn(opened.window);
    this.buildMaterials(opened.materials, new Set(opened.filters.materialsOff));
    this.buildTable();
    this.buildPlot();
    this.view.custom(kAdviserProgress).hidden = true;  // one thread: the search answers at once
    this.view.enable(kAdviserStop, false);
    for (const s of this.switches) this.view.onCommand(s.check, () => this.enableFields());
    this.enableFields();
    this.view.onCommand(kAdviserSearch, () => this.runSearch());
    this.view.onCommand(kAdviserSaveTable, () => this.saveTable());
    this.view.onCommand(kAdviserApply, () => (this.inFilters() ? this.runSearch() : this.apply()));
    this.view.onCommand(kAdviserClose, () => this.view.close(kAdviserClose));
  }

  buildMaterials(materials, off) {
    const area = this.view.custom(kAdviserMaterials);
    const list = document.createElement('div');
    list.className = 'adviser-list';
    this.materialBoxes = materials.map((m) => {
      const label = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.checked = !off.has(m.key);
      box.dataset.material = m.key;
      label.append(box, m.name);
      list.append(label);
      return box;
    });
    area.append(list);
  }

  buildTable() {
    const area = this.view.custom(kAdviserTable);
    this.tableBox = document.createElement('div');
    this.tableBox.className = 'adviser-table';
    this.tableBox.tabIndex = 0;
    this.tableBox.setAttribute('role', 'grid');
    area.append(this.tableBox);
    this.tableBox.addEventListener('click', (e) => {
      const heading = e.target.closest('th');
      if (heading) return this.sortBy(heading.dataset.column);
      const row = e.target.closest('tr[data-row]');
      if (row) this.select(Number(row.dataset.row));
    });
    this.tableBox.addEventListener('dblclick', (e) => {
      if (e.target.closest('tr[data-row]')) this.apply();
    });
    this.tableBox.addEventListener('contextmenu', (e) => {
      if (!e.target.closest('th')) return;
      e.preventDefault();
      this.openColumnMenu(e.clientX, e.clientY);
    });
    this.tableBox.addEventListener('keydown', (e) => {
      if (e.key !== 'ArrowDown' && e.key !== 'ArrowUp') return;
      e.preventDefault();
      const at = this.selected === null ? -1 : this.order.indexOf(this.selected);
      const next = Math.max(0, Math.min(this.order.length - 1, at + (e.key === 'ArrowDown' ? 1 : -1)));
      if (this.order.length > 0) this.select(this.order[next]);
    });
  }

  buildPlot() {
    const area = this.view.custom(kAdviserPlot);
    this.svg = adviserSvgElement('svg', { class: 'adviser-plot' });
    area.append(this.svg);
    this.svg.addEventListener('click', (e) => {
      if (!this.scatter) return;
      const box = this.svg.getBoundingClientRect();
      const x = ((e.clientX - box.left) * this.scatter.width) / box.width;
      const y = ((e.clientY - box.top) * this.scatter.height) / box.height;
      let nearest = null, best = kAdviserPickRadius * kAdviserPickRadius;
      this.scatter.points.forEach((at, row) => {
        if (!at) return;
        const d = (at[0] - x) ** 2 + (at[1] - y) ** 2;
        if (d <= best) {
          best = d;
          nearest = row;
        }
      });
      if (nearest !== null) this.select(nearest);
    });
  }

  shownColumns() {
    return this.columns.map((c, i) => ({ ...c, index: i }))
      .filter((c) => c.counted && (c.index === kAdviserCoreColumn || !this.hidden.has(c.key)));
  }

  openColumnMenu(x, y) {
    document.querySelector('.adviser-columns')?.remove();
    const menu = document.createElement('div');
    menu.className = 'adviser-columns';
    menu.setAttribute('role', 'menu');
    this.columns.forEach((c, i) => {
      if (i === kAdviserCoreColumn || !c.counted) return;
      const label = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.checked = !this.hidden.has(c.key);
      box.dataset.column = c.key;
      box.addEventListener('change', () => {
        if (box.checked) this.hidden.delete(c.key);
        else this.hidden.add(c.key);
        this.renderTable();
      });
      label.append(box, c.menu);
      menu.append(label);
    });
    Object.assign(menu.style, { left: `${x}px`, top: `${y}px` });
    this.view.root.append(menu);
    const away = (e) => {
      if (menu.contains(e.target)) return;
      menu.remove();
      document.removeEventListener('pointerdown', away, true);
    };
    document.addEventListener('pointerdown', away, true);
  }

  renderTable() {
    const shown = this.shownColumns();
    const sorted = this.sort.descending ? 'down' : 'up';
    const escape = (t) => t.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/"/g, '&quot;');
    let html = '<table><thead><tr>';
    for (const c of shown)
      html += `<th data-column="${c.key}" title="${escape(c.tip)}"${c.key === this.sort.column ? ` data-sorted="${sorted}"` : ''}>${escape(c.heading)}</th>`;
    html += '</tr></thead><tbody>';
    for (const row of this.order) {
      const cells = this.rows[row];
      html += `<tr data-row="${row}"${row === this.selected ? ' class="adviser-selected"' : ''}>`;
      for (const c of shown) {
        const text = c.key === 'loss_over_least' ? this.delta[row] : cells[c.index];
        html += `<td${c.text ? ' class="adviser-text"' : ''}>${escape(text)}</td>`;
      }
      html += '</tr>';
    }
    this.tableBox.innerHTML = html + '</tbody></table>';
  }

  filters() {
    const out = this.view.transferOut();
    return {
      texts: out.texts,
      checks: out.checks,
      materialsOff: this.materialBoxes.filter((b) => !b.checked).map((b) => b.dataset.material),
      hiddenColumns: [...this.hidden],
    };
  }

  enableFields() {
    for (const s of this.switches) for (const id of s.fields) this.view.enable(id, this.view.checked(s.check));
  }

  // Enter in a filter searches again; anywhere else it applies.
  inFilters() {
    const focus = document.activeElement;
    if (!focus) return false;
    if (this.view.custom(kAdviserMaterials).contains(focus)) return true;
    const ids = [kAdviserMaxRings, ...this.switches.flatMap((s) => [s.check, ...s.fields])];
    return ids.some((id) => this.view.control(id)?.contains(focus));
  }

  plotSize() {
    const area = this.view.custom(kAdviserPlot);
    return { width: Math.round(area.clientWidth), height: Math.round(area.clientHeight) };
  }

  async runSearch() {
    const reply = await command('adviserSearch',
      { design: this.ctx.design(), filters: this.filters(), plot: this.plotSize() }, ['BaseRingCores.txt']);
    if (!reply) return;
    if (!reply.ok) return messageBox(this.view.caption ?? this.view.template.caption, reply.error);
    if (reply.boxes) return adviserBoxes(reply);
    this.search = reply.search;
    this.rows = reply.rows;
    this.sort = { column: 'Ptot', descending: false };
    this.view.transferIn(reply.window);
    this.ordered(reply);
    if (this.order.length > 0 && !this.inFilters()) this.tableBox.focus();
    document.documentElement.dataset.adviserSearched = String(this.search);
  }

  // The table's order and what follows it: the first row selected, the Δ
  // column, the line on a range's end, the scatter.
  ordered(reply) {
    this.order = reply.order;
    this.delta = reply.delta;
    this.scatter = reply.scatter;
    this.view.setText(kAdviserEdge, reply.edge);
    this.selected = null;
    this.renderTable();
    if (this.order.length > 0) this.select(this.order[0]);
    else drawAdviserScatter(this.svg, this.scatter, null);
    this.enableButtons();
  }

  async sortBy(key) {
    if (this.search === null || !key) return;
    const descending = this.sort.column === key ? !this.sort.descending : false;  // least first
    const reply = await command('adviserSort',
      { search: this.search, column: key, descending, plot: this.plotSize() });
    if (!reply?.ok) return this.lost(reply);
    this.sort = { column: key, descending };
    this.ordered(reply);
  }

  async select(row) {
    this.selected = row;
    for (const tr of this.tableBox.querySelectorAll('tr.adviser-selected')) tr.classList.remove('adviser-selected');
    const tr = this.tableBox.querySelector(`tr[data-row="${row}"]`);
    if (tr) {
      tr.classList.add('adviser-selected');
      tr.scrollIntoView({ block: 'nearest' });
    }
    drawAdviserScatter(this.svg, this.scatter, row);
    this.enableButtons();
    const reply = await command('adviserChoice', { search: this.search, row });
    if (!reply?.ok || this.selected !== row) return;
    this.choice = reply.choice;
    this.view.setTip(kAdviserApply, reply.tip);
  }

  enableButtons() {
    this.view.enable(kAdviserApply, this.selected !== null);
    this.view.enable(kAdviserSaveTable, this.order.length > 0);
  }

  // The module no longer holds the search (it was started anew): search again.
  async lost(reply) {
    if (reply && !reply.trap) await this.runSearch();
  }

  async saveTable() {
    if (this.search === null || this.order.length === 0) return;
    const reply = await command('adviserCsv', { search: this.search });
    if (!reply?.ok) return this.lost(reply);
    adviserDownload(reply.name, adviserBytes(reply.csv), 'text/csv');
  }

  async apply() {
    if (this.selected === null) return;
    const reply = await command('adviserChoice', { search: this.search, row: this.selected });
    if (!reply?.ok) return this.lost(reply);
    this.choice = reply.choice;
    this.view.close(kAdviserApply);
  }
}

// Opens the adviser on the main window's design; closed or applied, the
// filters stay as the user left them, in the settings file.
export async function openAdviser(ctx) {
  const opened = await command('adviserOpen', { design: ctx.design() }, ['BaseRingCores.txt', 'Velmora.ini']);
  if (!opened) return;
  if (!opened.ok) return messageBox('', opened.error);
  if (opened.refused) return adviserBoxes(opened);
  const adviser = new AdviserWindow(ctx, opened);
  const closed = adviser.view.showModal();
  adviser.tableBox.focus();
  await adviser.runSearch();
  const how = await closed;
  const section = await command('adviserSection', { filters: adviser.filters() });
  if (section?.ok) await ctx.setAdviserFilters(section.section);
  if (how === kAdviserApply && adviser.choice) await ctx.applyAdvice(adviser.choice);
}

// For the browser tests: the window opened on a context of their own.
globalThis.__velmoraWindows = { ...globalThis.__velmoraWindows, openAdviser };
