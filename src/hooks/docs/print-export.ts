const PRINT_ROOT_ID = 'print-root';
export const PRINT_CLEANUP_MS = 4000;

const PRINT_RULES = `
#${PRINT_ROOT_ID} { display: none; }
@media print {
  @page { size: A4; margin: 0; }
  body > *:not(#${PRINT_ROOT_ID}) { display: none !important; }
  html, body { background: #fff !important; margin: 0 !important; padding: 0 !important; }
  #${PRINT_ROOT_ID} { display: block !important; position: static !important; margin: 0 !important; padding: 0 !important; }
  #${PRINT_ROOT_ID} img { max-width: 100% !important; height: auto !important; display: block; page-break-inside: avoid; break-inside: avoid; }
  #${PRINT_ROOT_ID} a { color: inherit !important; text-decoration: none !important; }
  #${PRINT_ROOT_ID} * { background: transparent !important; box-shadow: none !important; }
  #${PRINT_ROOT_ID} h1, #${PRINT_ROOT_ID} h2, #${PRINT_ROOT_ID} h3, #${PRINT_ROOT_ID} h4, #${PRINT_ROOT_ID} h5, #${PRINT_ROOT_ID} h6 { color: #000 !important; page-break-after: avoid; break-after: avoid; }
  #${PRINT_ROOT_ID} p { orphans: 3; widows: 3; }
  #${PRINT_ROOT_ID} button, #${PRINT_ROOT_ID} [role='button'], #${PRINT_ROOT_ID} [contenteditable] .ProseMirror-trailingBreak { display: none !important; }
}`;

/**
 * Prints the open document through the browser's dialog: a copy of the page alone, without
 * a title in the print header. Clean-up runs on `afterprint`, and in any case after a while,
 * since some browsers never send it.
 */
export function printDocument(win: Window = window): boolean {
  const doc = win.document;
  const source = doc.getElementById('full-document') ?? doc.getElementById('doc');
  if (!source) return false;
  const root = doc.createElement('div');
  root.id = PRINT_ROOT_ID;
  root.appendChild(source.cloneNode(true));
  doc.body.appendChild(root);
  const style = doc.createElement('style');
  style.textContent = PRINT_RULES;
  doc.head.appendChild(style);
  const title = doc.title;
  doc.title = '';
  let cleaned = false;
  const cleanUp = () => {
    if (cleaned) return;
    cleaned = true;
    doc.title = title;
    style.remove();
    root.remove();
    win.removeEventListener('afterprint', cleanUp);
  };
  win.addEventListener('afterprint', cleanUp);
  win.setTimeout(cleanUp, PRINT_CLEANUP_MS);
  win.print();
  return true;
}
