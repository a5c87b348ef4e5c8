import { createRoot } from 'react-dom/client';
import { AppWithProviders } from '@/components/App/AppWithProviders';
import { initializeI18n } from '@/locales/i18n';
import { initializeAnalytics } from '@/utils/startup/analytics';
import { handleChunkLoadErrors } from '@/utils/startup/chunk-errors';
import { isDevelopment } from '@/utils/startup/config';
import { initializeSentry } from '@/utils/startup/error-reporting';
import { polyfillRequestIdleCallback } from '@/utils/startup/idle-callback';
import { silenceConsole } from '@/utils/startup/silence-console';
import { initializeTheme } from '@/utils/startup/theme';

silenceConsole(isDevelopment());
polyfillRequestIdleCallback();
handleChunkLoadErrors();
initializeSentry();
initializeTheme();
initializeAnalytics();
initializeI18n();

const root = document.getElementById('root');
if (!root) throw new Error('Root element not found');
createRoot(root).render(<AppWithProviders />);
