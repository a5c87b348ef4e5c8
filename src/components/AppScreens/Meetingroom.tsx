export { default } from '@/components/Meeting/Meeting';
