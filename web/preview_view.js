// The text preview: #preview-text drawn from the chosen face's files by
// mivo-sheet --text, in a worker of its own.
import { $, hasBtronFiles, mark, page, say } from './page_state.js';
import { isBtronFile } from './route.js';

export function clearPreview() {
  const image = $('#preview img');
  if (page.preview.url) URL.revokeObjectURL(page.preview.url);
  page.preview.url = null;
  page.preview.shown = null;
  image.removeAttribute('src');
  image.hidden = true;
  $('#preview').dataset.missing = '0';
  $('#preview-note').textContent = '';
}

export function renderPreviewNote() {
  const shown = page.preview.shown;
  if (!shown) return;
  $('#preview img').alt = say('preview.alt', { file: shown.file });
  $('#preview-note').textContent = shown.missing > 0
    ? say('preview.missing', { missing: shown.missing, characters: shown.characters })
    : say('preview.all', { characters: shown.characters });
}

// Draws the text of #preview-text from the chosen face's files, by
// mivo-sheet --text in the preview's worker; while one is drawn, the next
// waits, and only the text last typed is drawn after it.
export async function askPreview() {
  const row = page.selected;
  if (!row || !row.converted || !hasBtronFiles(row)) {
    clearPreview();
    return;
  }
  if (page.preview.busy) {
    page.preview.again = true;
    return;
  }
  page.preview.busy = true;
  page.preview.again = false;
  const text = $('#preview-text').value;
  const btron = row.files.filter((file) => isBtronFile(file.name)).map(({ name, blob }) => ({ name, blob }));
  mark('preview asked');
  let answer = null;
  try {
    answer = await page.previewPool.ask({ type: 'text', language: page.lang, font: row.converted, btron, text });
  } catch {
    // a batch replaced the face, or the worker failed: the next ask draws again
  }
  page.preview.busy = false;
  if (answer && row === page.selected && answer.png) {
    const image = $('#preview img');
    if (page.preview.url) URL.revokeObjectURL(page.preview.url);
    page.preview.url = URL.createObjectURL(new Blob([answer.png], { type: 'image/png' }));
    image.src = page.preview.url;
    image.hidden = false;
    await image.decode().catch(() => {});
    page.preview.shown = { file: row.converted.name, missing: answer.missing, characters: answer.characters };
    $('#preview').dataset.missing = String(answer.missing);
    renderPreviewNote();
    mark('preview drawn');
  }
  if (page.preview.again || row !== page.selected) askPreview();
}
