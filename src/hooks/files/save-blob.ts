/** Hands bytes to the browser's download under `name`; the temporary address is freed afterwards. */
export function saveBlob(blob: Blob, name: string): void {
  const address = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = address;
  link.download = name;
  link.rel = 'noopener';
  document.body.appendChild(link);
  link.click();
  link.remove();
  // The download has taken its own reference by the next task; a minute leaves slow disks room.
  setTimeout(() => URL.revokeObjectURL(address), 60_000);
}
