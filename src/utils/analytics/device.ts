/** What the experiment service is told about the browser, read from its user-agent text. */
export interface DeviceFacts {
  deviceType: 'mobile' | 'tablet' | 'desktop';
  browserName: string;
  browserVersion: string;
  osName: string;
  osVersion: string;
}

function deviceTypeOf(ua: string): DeviceFacts['deviceType'] {
  if (/Mobi|Android.*Mobile|iPhone|iPod|BlackBerry|IEMobile|Opera Mini/i.test(ua)) return 'mobile';
  if (/iPad|Android(?!.*Mobile)|Tablet/i.test(ua)) return 'tablet';
  return 'desktop';
}

function versionAfter(ua: string, marker: string): string {
  const at = ua.indexOf(marker);
  if (at < 0) return '';
  return /^[\d.]*/.exec(ua.slice(at + marker.length))?.[0] ?? '';
}

function browserOf(ua: string): [string, string] {
  if (ua.includes('Edg/')) return ['Edge', versionAfter(ua, 'Edg/')];
  if (ua.includes('OPR/')) return ['Opera', versionAfter(ua, 'OPR/')];
  if (ua.includes('Opera/')) return ['Opera', versionAfter(ua, 'Opera/')];
  if (ua.includes('Chrome/') && !ua.includes('Chromium/')) return ['Chrome', versionAfter(ua, 'Chrome/')];
  if (ua.includes('Safari/') && !ua.includes('Chrome/')) return ['Safari', versionAfter(ua, 'Version/')];
  if (ua.includes('Firefox/')) return ['Firefox', versionAfter(ua, 'Firefox/')];
  return ['Unknown', ''];
}

const OS_RULES: ReadonlyArray<[RegExp, string]> = [
  [/Windows NT ([\d.]+)/, 'Windows'],
  [/Mac OS X ([\d_.]+)/, 'macOS'],
  [/(?:iPhone|iPad|iPod).*OS ([\d_]+)/, 'iOS'],
  [/Android ([\d.]+)/, 'Android'],
  [/Linux/, 'Linux'],
];

function osOf(ua: string): [string, string] {
  // An iPad's user-agent also says "Mac OS X": the iOS rule must be tried on the device name.
  const ordered = /iPhone|iPad|iPod/.test(ua) ? [OS_RULES[2], ...OS_RULES.filter((_, i) => i !== 2)] : OS_RULES;
  for (const [pattern, name] of ordered) {
    const match = pattern.exec(ua);
    if (match) return [name, (match[1] ?? '').replaceAll('_', '.')];
  }
  return ['Unknown', ''];
}

export function deviceFacts(userAgent: string): DeviceFacts {
  const [browserName, browserVersion] = browserOf(userAgent);
  const [osName, osVersion] = osOf(userAgent);
  return { deviceType: deviceTypeOf(userAgent), browserName, browserVersion, osName, osVersion };
}
