export { default } from '@/components/share/ShareMedia';
