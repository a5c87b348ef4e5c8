import { useEffect } from 'react';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { initializeI18n } from '@/locales/i18n';
import { dispatchToast } from '../../utils/dispatch-toast';
import { useDialog, type DialogParams, type DialogService } from './dialog-context';
import { ThemeProvider } from './ThemeProvider';

const captured: { service?: DialogService } = {};
function Capture() {
  const dialog = useDialog();
  useEffect(() => {
    captured.service = dialog;
  });
  return null;
}

function mount() {
  render(
    <ThemeProvider>
      <Capture />
    </ThemeProvider>,
  );
}

const toasts = () => Array.from(document.querySelectorAll('.ts-toast'));

beforeAll(() => {
  initializeI18n('en');
  // jsdom has no PointerEvent; without it pointer events lose their coordinates.
  globalThis.PointerEvent ??= class extends MouseEvent {} as typeof PointerEvent;
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('toasts', () => {
  it('go after 5 s by default, stay for their own duration, and run onClose once', () => {
    vi.useFakeTimers();
    mount();
    const onClose = vi.fn();
    act(() => {
      captured.service!.showToast({ title: 'Default', onClose });
      captured.service!.showToast({ title: 'Long', duration: 50_000, variant: 'error' });
      captured.service!.showToast({ title: 'Sticky', duration: Infinity });
    });
    expect(toasts().map((t) => t.textContent?.replace('×', ''))).toEqual(['Default', 'Long', 'Sticky']);
    act(() => void vi.advanceTimersByTime(4999));
    expect(toasts()).toHaveLength(3);
    act(() => void vi.advanceTimersByTime(1));
    expect(toasts()).toHaveLength(2);
    expect(onClose).toHaveBeenCalledTimes(1);
    act(() => void vi.advanceTimersByTime(45_000));
    expect(screen.queryByText('Long')).toBeNull();
    act(() => void vi.advanceTimersByTime(10_000_000));
    expect(screen.getByText('Sticky')).toBeTruthy();
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('dispatchToast shows the same toast as showToast, with only the variant dot as icon', () => {
    mount();
    act(() => {
      dispatchToast({
        title: 'From the transport',
        description: 'Service said no',
        variant: 'warning',
        icon: <svg data-testid="icon" />,
      });
      captured.service!.showToast({
        title: 'From a screen',
        description: 'Service said no',
        variant: 'warning',
        icon: <svg data-testid="icon" />,
      });
    });
    const [fromEvent, fromHook] = toasts();
    expect(fromEvent.innerHTML.replace(/data-toast-id="\d+"/, '').replace('From the transport', 'X')).toBe(
      fromHook.innerHTML.replace(/data-toast-id="\d+"/, '').replace('From a screen', 'X'),
    );
    expect(fromEvent.querySelector('.ts-toast__dot')?.getAttribute('data-variant')).toBe('warning');
    expect(screen.queryByTestId('icon')).toBeNull();
  });

  it('runs the action on a click of the text, closes by button or a leftward swipe', () => {
    mount();
    const action = vi.fn();
    const onClose = vi.fn();
    act(() => {
      captured.service!.showToast({ title: 'Act', action: { text: 'Open', onClick: action }, onClose });
      captured.service!.showToast({ title: 'Close me', onClose });
      captured.service!.showToast({ title: 'Swipe me', onClose });
      captured.service!.showToast({ title: 'Nudge me', onClose });
    });
    expect(screen.queryByText('Open')).toBeNull();
    fireEvent.click(screen.getByText('Act'));
    expect(action).toHaveBeenCalledTimes(1);
    fireEvent.click(toasts()[0].querySelector('.ts-close')!);

    const [swipe, nudge] = toasts();
    fireEvent.pointerDown(swipe, { clientX: 200 });
    fireEvent.pointerMove(swipe, { clientX: 100 });
    fireEvent.pointerUp(swipe, { clientX: 100 });
    fireEvent.pointerDown(nudge, { clientX: 200 });
    fireEvent.pointerMove(nudge, { clientX: 260 });
    fireEvent.pointerUp(nudge, { clientX: 260 });
    expect(toasts().map((t) => t.textContent?.replace('×', ''))).toEqual(['Nudge me']);
    expect(onClose).toHaveBeenCalledTimes(3);
  });
});

describe('dialogs', () => {
  const creation = (overrides: Partial<DialogParams> = {}): DialogParams => ({
    variant: 'creation',
    title: 'New folder',
    secondaryInput: 'Description',
    primaryButton: { text: 'create folder', onClick: vi.fn() },
    secondaryButton: { text: 'cancel', onClick: vi.fn() },
    ...overrides,
  });

  it('Enter in the second field runs the primary action with both values and closes', () => {
    mount();
    const params = creation({ initialValue: 'Plans' });
    act(() => captured.service!.openDialog(params));
    const [first, second] = screen.getAllByRole('textbox') as HTMLInputElement[];
    expect(first.value).toBe('Plans');
    expect(first.placeholder).toBe('Enter something...');
    expect(document.activeElement).toBe(first);
    fireEvent.change(second, { target: { value: 'Q3' } });
    fireEvent.keyDown(second, { key: 'Enter' });
    expect(params.primaryButton.onClick).toHaveBeenCalledWith('Plans', 'Q3');
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('buttons: secondary then primary, words capitalised, each runs its action and closes', () => {
    mount();
    const params = creation();
    act(() => captured.service!.openDialog(params));
    const buttons = screen.getAllByRole('button').filter((b) => b.classList.contains('ts-button'));
    expect(buttons.map((b) => b.textContent)).toEqual(['Cancel', 'Create Folder']);
    fireEvent.click(buttons[0]);
    expect(params.secondaryButton?.onClick).toHaveBeenCalled();
    expect(params.primaryButton.onClick).not.toHaveBeenCalled();
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('Escape runs no action; reopening resets the fields; plain dialogs have no fields or close cross', () => {
    mount();
    const params = creation();
    act(() => captured.service!.openDialog(params));
    fireEvent.change(screen.getAllByRole('textbox')[0], { target: { value: 'typed' } });
    act(() => captured.service!.openDialog(creation({ title: 'Again' })));
    expect((screen.getAllByRole('textbox')[0] as HTMLInputElement).value).toBe('');
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(params.primaryButton.onClick).not.toHaveBeenCalled();

    const confirm = vi.fn();
    act(() =>
      captured.service!.openDialog({
        title: 'Delete task?',
        body: 'It cannot be undone',
        primaryButton: { text: 'delete', onClick: confirm },
      }),
    );
    expect(screen.queryAllByRole('textbox')).toHaveLength(0);
    expect(screen.queryByLabelText('Close')).toBeNull();
    expect(screen.getByText('It cannot be undone')).toBeTruthy();
    fireEvent.click(screen.getByText('Delete'));
    expect(confirm).toHaveBeenCalledWith('', '');
  });

  it('useDialog outside the provider fails with a clear message', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => render(<Capture />)).toThrow('useDialog must be used within a ThemeProvider');
  });
});
