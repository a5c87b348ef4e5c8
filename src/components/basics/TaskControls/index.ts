export { PriorityDropdown, PRIORITIES } from './PriorityDropdown';
export { DueDateDropdown, DueDateDropdownContent, type Recurrence } from './DueDateDropdown';
export { EstimateDropdown } from './EstimateDropdown';
