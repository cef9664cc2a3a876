// The -d listing of the chosen face's font file (its folder's, or the font
// picked when it gave none): in a worker of its own, its first
// part shown and all of it offered as a file.
import { listingHead } from './route.js';
import { $, batchBusy, hideProgress, megabytes, page, say, showProgressSoon, updateProgress, updateState }
  from './page_state.js';

export function renderListingButton() {
  const row = page.selected;
  $('#listing').disabled = !row || !row.listed || row.state === 'busy' || batchBusy() || page.listingBusy;
}

export function clearListing() {
  page.listingShown = null;
  $('#listing-text').textContent = '';
  $('#listing-note').textContent = '';
  const link = $('#listing-file');
  if (link.href) URL.revokeObjectURL(link.href);
  link.removeAttribute('href');
  link.hidden = true;
}

export function showListingNote() {
  const shown = page.listingShown;
  if (!shown) return;
  $('#listing-note').textContent = shown.cancelled ? '# cancelled' : shown.whole ? ''
    : say('listing.note', { shown: shown.shownLines.toLocaleString('en'), lines: shown.lines.toLocaleString('en'),
                            size: megabytes(shown.size) });
}

// The first part of the listing, and the whole of it as a file.
export function showListing(row, result) {
  const head = listingHead(result.head, result.size);
  $('#listing-text').textContent = new TextDecoder().decode(head.bytes);
  page.listingShown = { whole: head.whole, size: result.size, lines: result.lines,
                        shownLines: head.bytes.reduce((n, b) => n + (b === 10), 0) };
  showListingNote();
  const link = $('#listing-file');
  link.href = URL.createObjectURL(result.blob);
  link.download = `${row.listed.name}.txt`;
  link.textContent = `${row.listed.name}.txt`;
  link.hidden = false;
}

// Ends the listing under way, if any; the conversion shown stays.
export function endListing() {
  if (!page.listingBusy) return;
  page.listingBusy = false;
  page.listingRequest++;
  page.listingPool.cancelAll();
  hideProgress();
  updateProgress();
  renderListingButton();
  updateState();
}

// The -d listing of the face chosen; never while a conversion runs.
export async function listing() {
  const row = page.selected;
  if (!row || !row.listed || batchBusy() || page.listingBusy) return;
  clearListing();
  const id = ++page.listingRequest;
  page.listingBusy = true;
  renderListingButton();
  updateState();
  $('#progress-text').textContent = say('progress.listing', { lines: 0, size: megabytes(0) });
  showProgressSoon();
  const current = () => id === page.listingRequest && row === page.selected;
  try {
    const answer = await page.listingPool.ask({ type: 'listing', language: page.lang, font: row.listed }, {
      onProgress: (message) => {
        if (current()) {
          $('#progress-text').textContent = say('progress.listing', { lines: message.lines.toLocaleString('en'),
                                                                        size: megabytes(message.size) });
        }
      },
    });
    if (!current()) return;
    showListing(row, answer.result);
  } catch (error) {
    if (!current()) return;
    $('#listing-note').textContent = `# ${error.message}`;
  }
  page.listingBusy = false;
  hideProgress();
  renderListingButton();
  updateState();
}
