import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Dialog } from './Dialog';
import { PortalContainerContext } from './PortalContainerContext';
import { WindowPortal } from './WindowPortal';

afterEach(cleanup);

describe('Dialog primitive', () => {
  it('opens from its trigger, runs onOpen, and closes by overlay, cross or Escape', async () => {
    const onOpen = vi.fn();
    render(
      <Dialog>
        <Dialog.Trigger>Open</Dialog.Trigger>
        <Dialog.Content onOpen={onOpen}>
          <Dialog.Title>Rename</Dialog.Title>
        </Dialog.Content>
      </Dialog>,
    );
    for (const close of [
      () => fireEvent.click(document.querySelector('.ts-dialog-overlay')!),
      () => fireEvent.click(screen.getByLabelText('Close')),
      () => fireEvent.keyDown(document, { key: 'Escape' }),
    ]) {
      fireEvent.click(screen.getByText('Open'));
      expect(screen.getByRole('dialog').getAttribute('aria-labelledby')).toBe(screen.getByText('Rename').id);
      close();
      expect(screen.getByRole('dialog').getAttribute('data-state')).toBe('closing');
      await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    }
    expect(onOpen).toHaveBeenCalledTimes(3);
  });

  it('"none" has no overlay, enableClose false has no cross, and it renders into the given container', () => {
    const container = document.createElement('section');
    document.body.appendChild(container);
    render(
      <PortalContainerContext.Provider value={container}>
        <Dialog open>
          <Dialog.Content variant="none" enableClose={false}>
            <p>Inside</p>
          </Dialog.Content>
        </Dialog>
      </PortalContainerContext.Provider>,
    );
    expect(container.querySelector('[role="dialog"]')?.textContent).toBe('Inside');
    expect(document.querySelector('.ts-dialog-overlay')).toBeNull();
    expect(screen.queryByLabelText('Close')).toBeNull();
    container.remove();
  });

  it('dialogs opened inside a WindowPortal appear in that window', async () => {
    const frame = document.createElement('iframe');
    document.body.appendChild(frame);
    const other = frame.contentWindow!;
    render(
      <WindowPortal target={other}>
        <Dialog open>
          <Dialog.Content>Pop-out</Dialog.Content>
        </Dialog>
      </WindowPortal>,
    );
    await act(async () => new Promise((r) => setTimeout(r, 5)));
    expect(other.document.querySelector('[role="dialog"]')?.textContent).toContain('Pop-out');
    expect(document.querySelector('[role="dialog"]')).toBeNull();
    frame.remove();
  });
});
