// The sheets: each BTRON file's picture, mivo-sheet's PNG, zoomed by CSS or
// by two fingers, its row labels kept in sight while it scrolls sideways,
// and what the cell under the pointer (or a tap) holds.
import { cellAt, hex4 } from './route.js';

// What the cell at picture pixel (x, y) holds, as the page says it in
// language `say` (messages.js's text, bound to a language).
export function describeCell(sheet, x, y, say) {
  const { grid } = sheet;
  if (!grid) return null;
  const column = Math.floor((x - grid.x) / grid.pitch), line = Math.floor((y - grid.y) / grid.pitch);
  if (x < grid.x || y < grid.y || column >= grid.columns || line >= grid.lines) return null;
  const cell = cellAt(sheet.layout, sheet.bytes, column, line);
  if (!cell) return null;
  const code = cell.euc !== null ? say('cell.euc', { code: hex4(cell.code), euc: hex4(cell.euc) }) : hex4(cell.code);
  const unicode = sheet.characters ? sheet.characters[cell.index] : 0;
  const character = unicode ? `U+${hex4(unicode)} ${String.fromCodePoint(unicode)}` : say('cell.no-character');
  const glyph = cell.glyph === 0xffff ? say('cell.no-glyph') : say('cell.glyph', { glyph: cell.glyph });
  return say('cell.info', { file: sheet.file, code, character, glyph });
}

// The picture is an <img> of the PNG's blob: URL, decoded by the browser
// off the main thread, rather than decoded and copied onto a canvas; a
// second <img> of the same URL, cut to the row labels' width, sticks to the
// frame's left edge. `url` is the PNG's blob: URL, which the page revokes.
// `info` is told what a pointed or tapped cell holds.
export async function showSheet(container, sheet, caption, url, say, info) {
  const figure = document.createElement('figure');
  const title = document.createElement('figcaption');
  title.dataset.file = sheet.file;
  title.textContent = caption;
  const frame = document.createElement('div');
  frame.className = 'sheet-frame';
  const canvas = document.createElement('div');
  canvas.className = 'sheet-canvas';
  const image = document.createElement('img');
  image.dataset.file = sheet.file;
  if (sheet.grid) image.dataset.gridX = String(sheet.grid.x);
  image.alt = say('sheet.alt', { file: sheet.file });
  const labels = document.createElement('div');
  labels.className = 'row-labels';
  labels.setAttribute('aria-hidden', 'true');
  const labelImage = document.createElement('img');
  labelImage.alt = '';
  labels.append(labelImage);
  canvas.append(image, labels);
  frame.append(canvas);
  figure.append(title, frame);
  container.append(figure);
  if (!url) return image;
  image.src = url;
  labelImage.src = url;
  const point = (event) => {
    if (!image.naturalWidth) return;
    const box = image.getBoundingClientRect();
    const x = ((event.clientX - box.left) * image.naturalWidth) / box.width;
    const y = ((event.clientY - box.top) * image.naturalHeight) / box.height;
    info(describeCell(sheet, x, y, say) || say('cell.outside', { file: sheet.file }), event);
  };
  image.addEventListener('pointermove', point);
  image.addEventListener('click', point);
  image.addEventListener('pointerleave', () => info(null));
  pinchToZoom(frame, container);
  // A picture dropped before it decoded (another face chosen) rejects: no matter.
  await image.decode().catch(() => {});
  return image;
}

// The width of a sheet's picture at zoom `zoom` ('fit' or a scale), and
// its row labels' strip to match.
function sizeSheet(image, zoom) {
  const canvas = image.parentElement;
  const labels = canvas.querySelector('.row-labels');
  const grid = image.dataset.gridX ? Number(image.dataset.gridX) : 0;
  if (zoom === 'fit') {
    image.style.width = '';
  } else {
    image.style.width = `${image.naturalWidth * zoom}px`;
  }
  const scale = image.naturalWidth ? image.getBoundingClientRect().width / image.naturalWidth : 1;
  labels.style.width = `${grid * scale}px`;
  labels.firstChild.style.width = `${image.getBoundingClientRect().width}px`;
}

export function applyZoom(container, zoom) {
  container.classList.toggle('fit', zoom === 'fit');
  for (const image of container.querySelectorAll('img[data-file]')) sizeSheet(image, zoom === 'fit' ? 'fit' : Number(zoom));
}

// Two fingers on a frame scale its picture about their midpoint; one finger
// scrolls the frame as the browser does.
function pinchToZoom(frame, container) {
  const touches = new Map();
  let start = null;
  const distance = () => {
    const [a, b] = [...touches.values()];
    return Math.hypot(a.x - b.x, a.y - b.y);
  };
  const midpoint = () => {
    const [a, b] = [...touches.values()];
    return { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
  };
  frame.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'touch') return;
    touches.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (touches.size === 2) {
      const image = frame.querySelector('img[data-file]');
      start = { distance: distance(), scale: image.getBoundingClientRect().width / image.naturalWidth };
    }
  });
  frame.addEventListener('pointermove', (event) => {
    if (!touches.has(event.pointerId)) return;
    touches.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (touches.size !== 2 || !start) return;
    event.preventDefault();
    const image = frame.querySelector('img[data-file]');
    const box = frame.getBoundingClientRect();
    const middle = midpoint();
    const before = image.getBoundingClientRect().width;
    const scale = Math.min(4, Math.max(0.1, (start.scale * distance()) / start.distance));
    // The point under the fingers stays under them.
    const anchorX = frame.scrollLeft + middle.x - box.left, anchorY = frame.scrollTop + middle.y - box.top;
    if (container.classList.contains('fit')) {
      // Out of the fit: every sheet keeps the width it has.
      const widths = [...container.querySelectorAll('img[data-file]')].map((i) => [i, i.getBoundingClientRect().width]);
      container.classList.remove('fit');
      for (const [other, width] of widths) if (other.naturalWidth) sizeSheet(other, width / other.naturalWidth);
    }
    sizeSheet(image, scale);
    container.dispatchEvent(new CustomEvent('pinch-zoom', { detail: { scale } }));
    const ratio = image.getBoundingClientRect().width / before;
    frame.scrollLeft = anchorX * ratio - (middle.x - box.left);
    frame.scrollTop = anchorY * ratio - (middle.y - box.top);
  });
  const lift = (event) => {
    touches.delete(event.pointerId);
    if (touches.size < 2) start = null;
  };
  frame.addEventListener('pointerup', lift);
  frame.addEventListener('pointercancel', lift);
}
