import { ShareDoc } from '@/components/share/ShareDoc';

export default ShareDoc;
