import { InMemoryCache } from '@apollo/client';
import { typePolicies } from './type-policies';

/** The normalised cache: records under `<__typename>:<id>`, memoised results. */
export function createCache(): InMemoryCache {
  return new InMemoryCache({ typePolicies, resultCaching: true });
}
