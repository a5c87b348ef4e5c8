import type { ActionGroup, ActionType, AiAction } from './ai-constants';
import { actions } from './ai-constants';

/** What the writing tool posts: the action word, the text it works on, and the document. */
export interface AiRequestBody {
  action: string;
  message: string;
  context: { blocks: unknown[]; title: string };
}

/** The word sent for an action: "translate" and "changetone" carry their language or tone. */
export function actionWord(action: ActionType, secondOption?: string): string {
  if (action === 'custom') return secondOption ?? '';
  if ((action === 'translate' || action === 'changetone') && secondOption) return `${action} to ${secondOption}`;
  return action;
}

export interface RequestInput {
  action: ActionType;
  secondOption?: string;
  selectedText: string;
  /** The answer shown so far, which "continue" carries on. */
  answer: string;
  blocks: unknown[];
  title?: string;
}

export function buildAiRequest({ action, secondOption, selectedText, answer, blocks, title }: RequestInput): AiRequestBody {
  return {
    action: actionWord(action, secondOption),
    message: action === 'continue' ? answer : selectedText,
    context: { blocks, title: title ?? '' },
  };
}

export interface MenuSituation {
  hasMessage: boolean;
  inTask: boolean;
  selectedText: string;
}

/** Which actions the menu offers: the answer's, a task's, a selection's, or a document's. */
export function menuGroup({ hasMessage, inTask, selectedText }: MenuSituation): ActionGroup {
  if (hasMessage) return 'interactive';
  if (inTask) return 'task-generative';
  if (selectedText.length > 1) return 'creative';
  return 'doc-generative';
}

export function actionsOf(group: ActionGroup): AiAction[] {
  return actions.filter((action) => action.group === group);
}
