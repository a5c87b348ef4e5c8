export interface AvatarProps {
  picture?: string | null;
  name?: string | null;
  fallback: string;
  color?: string | null;
  size?: number;
  square?: boolean;
}

/** A picture, else the first letter of the name on the record's colour. */
export function Avatar({ picture, name, fallback, color, size = 24, square = false }: AvatarProps) {
  const shape = { width: size, height: size, borderRadius: square ? 6 : '50%' };
  if (picture) return <img className="bl-avatar" src={picture} alt="" style={{ ...shape, objectFit: 'cover' }} />;
  const letter = (name?.trim()[0] ?? fallback).toUpperCase();
  return (
    <span className="bl-avatar" aria-hidden="true" style={{ ...shape, background: color ?? '#9aafb4', fontSize: size * 0.5 }}>
      {letter}
    </span>
  );
}
