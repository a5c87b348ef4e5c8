import type { Tag } from '@/js/types';

export function setTag(variables: { name: string; color?: string | null; isSprint?: boolean | null }): { setTag: Tag } {
  return {
    setTag: {
      __typename: 'Tag',
      id: `temp-tag-${Date.now()}`,
      name: variables.name,
      color: variables.color ?? '',
      isSprint: variables.isSprint ?? false,
    },
  };
}

export function ediTag(
  variables: { id: string; name?: string | null; color?: string | null; isSprint?: boolean | null },
  cached: Tag,
): { ediTag: Tag } {
  return {
    ediTag: {
      __typename: 'Tag',
      id: variables.id,
      name: variables.name ?? cached.name ?? '',
      color: variables.color ?? cached.color ?? '',
      isSprint: variables.isSprint ?? cached.isSprint ?? false,
    },
  };
}

export function delTag(id: string): { delTag: Tag } {
  return { delTag: { __typename: 'Tag', id, name: '', color: '', isSprint: false } };
}
