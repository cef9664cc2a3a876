// The sheets: each BTRON file's picture, mivo-sheet's PNG, zoomed by CSS, and what
// the cell under the pointer holds.
import { cellAt, hex4 } from './route.js';

export function describeCell(sheet, x, y) {
  const { grid } = sheet;
  if (!grid) return null;
  const column = Math.floor((x - grid.x) / grid.pitch), line = Math.floor((y - grid.y) / grid.pitch);
  if (x < grid.x || y < grid.y || column >= grid.columns || line >= grid.lines) return null;
  const cell = cellAt(sheet.layout, sheet.bytes, column, line);
  if (!cell) return null;
  const code = cell.euc !== null ? `${hex4(cell.code)} (EUC ${hex4(cell.euc)})` : hex4(cell.code);
  const unicode = sheet.characters ? sheet.characters[cell.index] : 0;
  const character = unicode ? `U+${hex4(unicode)} ${String.fromCodePoint(unicode)}` : 'not a character of the set';
  const glyph = cell.glyph === 0xffff ? 'no glyph' : `glyph ${cell.glyph}`;
  return `${sheet.file}: code ${code} · ${character} · ${glyph}`;
}

// The picture is an <img> of the PNG's blob: URL, decoded by the browser
// off the main thread, rather than decoded and copied onto a canvas. The
// URL is pushed onto `urls`, for the page to revoke.
export async function showSheet(container, sheet, caption, info, urls) {
  const figure = document.createElement('figure');
  const title = document.createElement('figcaption');
  title.textContent = caption;
  const frame = document.createElement('div');
  frame.className = 'sheet-frame';
  const image = document.createElement('img');
  image.dataset.file = sheet.file;
  image.alt = `the sheet of ${sheet.file}`;
  frame.append(image);
  figure.append(title, frame);
  container.append(figure);
  if (!sheet.png) return image;
  const url = URL.createObjectURL(new Blob([sheet.png], { type: 'image/png' }));
  urls.push(url);
  image.src = url;
  // A picture dropped before it decoded (a new run began) rejects: no matter.
  await image.decode().catch(() => {});
  const point = (event) => {
    const box = image.getBoundingClientRect();
    const x = ((event.clientX - box.left) * image.naturalWidth) / box.width;
    const y = ((event.clientY - box.top) * image.naturalHeight) / box.height;
    info.value = describeCell(sheet, x, y) || `${sheet.file}: outside the cells`;
  };
  image.addEventListener('pointermove', point);
  image.addEventListener('click', point);
  return image;
}

export function applyZoom(container, zoom) {
  container.classList.toggle('fit', zoom === 'fit');
  for (const image of container.querySelectorAll('img[data-file]')) {
    image.style.width = zoom === 'fit' ? '' : `${image.naturalWidth * Number(zoom)}px`;
  }
}
