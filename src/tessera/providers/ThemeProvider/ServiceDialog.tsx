import { useRef, useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Dialog } from '../../components/Dialog';
import type { DialogParams } from './dialog-context';

/** "create new space" → "Create New Space". */
export function capitalizeWords(text: string): string {
  return text.replace(/(^|\s)(\S)/g, (_match, space: string, letter: string) => space + letter.toUpperCase());
}

export interface ServiceDialogProps {
  params: DialogParams | null;
  /** Bumped on every openDialog so that reopening resets the fields. */
  generation: number;
  onClose(): void;
}

export function ServiceDialog({ params, generation, onClose }: ServiceDialogProps) {
  return (
    <Dialog open={params !== null} onOpenChange={(open) => !open && onClose()}>
      {params && <ServiceDialogBody key={generation} params={params} onClose={onClose} />}
    </Dialog>
  );
}

function ServiceDialogBody({ params, onClose }: { params: DialogParams; onClose(): void }) {
  const { t } = useTranslation('global');
  const [primaryValue, setPrimaryValue] = useState(params.initialValue ?? '');
  const [secondaryValue, setSecondaryValue] = useState('');
  const firstField = useRef<HTMLInputElement>(null);
  const creation = params.variant === 'creation';

  const runPrimary = () => {
    params.primaryButton.onClick?.(primaryValue, secondaryValue);
    onClose();
  };
  const runSecondary = () => {
    params.secondaryButton?.onClick?.();
    onClose();
  };
  const onFieldKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
    event.preventDefault();
    runPrimary();
  };

  return (
    <Dialog.Content
      variant={params.theme === 'dark' ? 'dark' : 'light'}
      enableClose={creation}
      className="ts-service-dialog"
      data-dialog-variant={creation ? 'creation' : 'confirmation'}
      onOpen={() => firstField.current?.focus()}
    >
      {creation ? (
        <>
          <div className="ts-service-dialog__header">
            {params.imageHeader && <img src={params.imageHeader} alt="" />}
            <Dialog.Title>{params.title}</Dialog.Title>
          </div>
          <div className="ts-service-dialog__divider" />
        </>
      ) : (
        <Dialog.Title>{params.title}</Dialog.Title>
      )}
      <Dialog.Description className="ts-service-dialog__body">{params.body}</Dialog.Description>
      {creation && params.image && <img className="ts-service-dialog__image" src={params.image} alt="" />}
      {creation && (
        <>
          <input
            ref={firstField}
            className="ts-input"
            autoFocus
            value={primaryValue}
            placeholder={params.description ?? t('dialog.placeholder', 'Enter something...')}
            onChange={(e) => setPrimaryValue(e.target.value)}
            onKeyDown={onFieldKey}
          />
          {params.secondaryInput && (
            <input
              className="ts-input"
              value={secondaryValue}
              placeholder={params.secondaryInput}
              onChange={(e) => setSecondaryValue(e.target.value)}
              onKeyDown={onFieldKey}
            />
          )}
        </>
      )}
      <div className="ts-service-dialog__buttons">
        {params.secondaryButton && (
          <button
            type="button"
            className="ts-button"
            data-variant={params.secondaryButton.variant ?? 'secondary'}
            onClick={runSecondary}
          >
            {capitalizeWords(params.secondaryButton.text)}
          </button>
        )}
        <button type="button" className="ts-button" data-variant={params.primaryButton.variant ?? 'primary'} onClick={runPrimary}>
          {capitalizeWords(params.primaryButton.text)}
        </button>
      </div>
    </Dialog.Content>
  );
}
