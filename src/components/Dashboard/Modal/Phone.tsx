import { useTranslation } from 'react-i18next';
import { config } from '@/utils/startup/config';
import { openWindow } from '@/utils/helpers/open-window';
import { Dialog } from '@/tessera';

/** Where to get the mobile app: a QR code and the two store badges. */
export default function Phone({ onClose }: { onClose(): void }) {
  const { t } = useTranslation('global');
  const badge = (src: string, address: string, label: string) => (
    <button
      type="button"
      className="bl-store-badge"
      aria-label={label}
      disabled={!address}
      onClick={() => void openWindow({ url: address })}
    >
      <img src={src} alt={label} />
    </button>
  );
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Content variant="light" className="bl-phone-dialog" data-testid="phone-dialog">
        <div className="bl-phone-dialog__half">
          <Dialog.Title>{t('phone.title', 'Download the App')}</Dialog.Title>
          <Dialog.Description>
            {t('modalHost.phoneDescription', 'Work anywhere. Stay connected with Brisklane on your phone.')}
          </Dialog.Description>
          <img src="/images/mockups/mobiledashcrop.png" alt="" className="bl-phone-dialog__mockup" />
        </div>
        <div className="bl-phone-dialog__half">
          <img src="/images/dark/qrcode.png" alt="" width={200} height={200} />
          <p>{t('modalHost.phoneCamera', 'Scan the QR code with your phone camera to get the app. ')}</p>
          <hr />
          <div className="bl-phone-dialog__badges">
            {badge('/images/basiced/AppStore.png', config.appStoreUrl, 'App Store')}
            {badge('/images/basiced/GooglePlay.png', config.googlePlayUrl, 'Google Play')}
          </div>
        </div>
      </Dialog.Content>
    </Dialog>
  );
}
