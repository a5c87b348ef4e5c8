import { iconType } from '@/hooks/files';
import { BlFile, BlFilePdf, BlFileSheet, BlFileText, BlImage, BlVideo, type BlIconProps } from '@/tessera';

const ICONS = {
  unknown: BlFile,
  picture: BlImage,
  video: BlVideo,
  pdf: BlFilePdf,
  document: BlFileText,
  spreadsheet: BlFileSheet,
} as const;

/** The icon of a media type. */
export function FileIcon({ type, ...rest }: BlIconProps & { type?: string | null }) {
  const Icon = ICONS[iconType(type)];
  return <Icon {...rest} />;
}
