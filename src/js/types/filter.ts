/** Display settings of the task, file and document screens. */
export interface FilterType {
  /** Case-insensitive substring of the name; never stored. */
  search: string;
  /** Board (cards in columns) when true, list when false. */
  grid: boolean;
  filter: string;
  group: 'section' | 'duedate' | 'assignee';
  order: string;
  /** False reverses the ordering. */
  asc: boolean;
  /** How long completed tasks stay visible. */
  completed: 'all' | 'day' | 'week' | 'month';
}
