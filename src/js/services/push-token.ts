import type { ApolloClient } from '@apollo/client';
import { GET_PUSH_PUBLIC_KEY } from '@/js/queries';
import { config } from '@/utils/startup/config';

export const PUSH_WORKER = '/firebase-messaging-sw.js';

/** A base64url key as the bytes the Push API takes. */
export function keyBytes(base64url: string): Uint8Array<ArrayBuffer> {
  const base64 = base64url.replace(/-/g, '+').replace(/_/g, '/');
  const raw = atob(base64 + '='.repeat((4 - (base64.length % 4)) % 4));
  const bytes = new Uint8Array(new ArrayBuffer(raw.length));
  for (let i = 0; i < raw.length; i += 1) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

async function pushWorkerRegistration(): Promise<ServiceWorkerRegistration | undefined> {
  try {
    return await navigator.serviceWorker.register(PUSH_WORKER, { scope: PUSH_WORKER });
  } catch (error) {
    console.warn('The push worker could not be registered:', error);
    return navigator.serviceWorker.getRegistration('/');
  }
}

/** The key browsers subscribe with: the build's setting, else the one the service signs with. */
async function applicationServerKey(client: ApolloClient): Promise<string | null> {
  if (config.firebaseVapidKey) return config.firebaseVapidKey;
  const { data } = await client.query<{ getPushPublicKey: string | null }>({
    query: GET_PUSH_PUBLIC_KEY,
    fetchPolicy: 'network-only',
  });
  return data?.getPushPublicKey ?? null;
}

/**
 * This browser's push subscription as the text the service registers (JSON with the endpoint
 * and keys), or null when push is unsupported, not permitted or not set up. Asks for the
 * notification permission once, while it is undecided. Never throws.
 */
export async function fetchToken(client: ApolloClient): Promise<string | null> {
  try {
    if (!('serviceWorker' in navigator) || !('PushManager' in window) || !('Notification' in window)) return null;
    if (Notification.permission === 'denied') return null;
    if (Notification.permission === 'default' && (await Notification.requestPermission()) !== 'granted') return null;
    const registration = await pushWorkerRegistration();
    if (!registration) {
      console.warn('No service worker can receive pushes.');
      return null;
    }
    const key = await applicationServerKey(client);
    if (!key) return null;
    const subscription =
      (await registration.pushManager.getSubscription()) ??
      (await registration.pushManager.subscribe({ userVisibleOnly: true, applicationServerKey: keyBytes(key) }));
    return JSON.stringify(subscription.toJSON());
  } catch (error) {
    console.error('Error fetching browser token: ', error);
    return null;
  }
}
