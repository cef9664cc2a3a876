// The sheets: each BTRON file's picture on a canvas, zoomed by CSS, and what
// the cell under the pointer holds.
import { cellAt, hex4 } from './route.js';

export function describeCell(sheet, x, y) {
  const { grid } = sheet;
  if (!grid) return null;
  const column = Math.floor((x - grid.x) / grid.pitch), line = Math.floor((y - grid.y) / grid.pitch);
  if (x < grid.x || y < grid.y || column >= grid.columns || line >= grid.lines) return null;
  const cell = cellAt(sheet.bytes, column, line);
  if (!cell) return null;
  const code = sheet.euc ? `${hex4(cell.code)} (EUC ${hex4(cell.euc)})` : hex4(cell.code);
  const unicode = sheet.characters ? sheet.characters[cell.index] : 0;
  const character = unicode ? `U+${hex4(unicode)} ${String.fromCodePoint(unicode)}` : 'not a character of the set';
  const glyph = cell.glyph === 0xffff ? 'no glyph' : `glyph ${cell.glyph}`;
  return `${sheet.file}: code ${code} · ${character} · ${glyph}`;
}

export async function showSheet(container, sheet, caption, info) {
  const figure = document.createElement('figure');
  const title = document.createElement('figcaption');
  title.textContent = caption;
  const frame = document.createElement('div');
  frame.className = 'sheet-frame';
  const canvas = document.createElement('canvas');
  canvas.dataset.file = sheet.file;
  frame.append(canvas);
  figure.append(title, frame);
  container.append(figure);
  if (!sheet.png) return canvas;
  const picture = await createImageBitmap(new Blob([sheet.png], { type: 'image/png' }));
  canvas.width = picture.width;
  canvas.height = picture.height;
  canvas.getContext('2d').drawImage(picture, 0, 0);
  picture.close();
  sheet.euc = sheet.bytes.length !== 15932 && sheet.bytes.length !== 1040;
  const point = (event) => {
    const box = canvas.getBoundingClientRect();
    const x = ((event.clientX - box.left) * canvas.width) / box.width;
    const y = ((event.clientY - box.top) * canvas.height) / box.height;
    info.value = describeCell(sheet, x, y) || `${sheet.file}: outside the cells`;
  };
  canvas.addEventListener('pointermove', point);
  canvas.addEventListener('click', point);
  return canvas;
}

export function applyZoom(container, zoom) {
  container.classList.toggle('fit', zoom === 'fit');
  for (const canvas of container.querySelectorAll('canvas')) {
    canvas.style.width = zoom === 'fit' ? '' : `${canvas.width * Number(zoom)}px`;
  }
}
