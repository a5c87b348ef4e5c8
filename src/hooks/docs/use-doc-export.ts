import { useCallback } from 'react';
import { printDocument } from './print-export';

export function useDocExport() {
  const handleExportPdf = useCallback((_title?: string) => {
    printDocument();
  }, []);
  return { handleExportPdf };
}
