export function ProductLogo({ size = 28 }: { size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 32 32" role="img" aria-label="Brisklane">
      <rect width="32" height="32" rx="8" fill="#05D677" />
      <path d="M9 8h9a5 5 0 0 1 1.6 9.7A5 5 0 0 1 18 26H9z" fill="#fff" />
    </svg>
  );
}
