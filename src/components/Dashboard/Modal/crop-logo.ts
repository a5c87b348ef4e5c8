import { cropPicture } from '@/utils/helpers/crop-picture';

export const LOGO_SIZE = 150;

/** A square middle crop of a PNG or JPEG picture, scaled to the logo size, as a PNG data URL. */
export function cropSquareLogo(file: File): Promise<string> {
  return cropPicture(file, LOGO_SIZE, LOGO_SIZE);
}
