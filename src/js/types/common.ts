// Shared vocabulary of the service's records. Every field except `id` may be
// absent from a given selection, and the service sends null for data it does
// not have, so fields are optional and nullable throughout.

export type Maybe<T> = T | null;

/** ISO-8601 date and time text as the service sends it. */
export type DateTime = string;

/** A record seen only through its identifier (the cache holds the rest). */
export interface Ref<TypeName extends string = string> {
  __typename?: TypeName;
  id: string;
}
