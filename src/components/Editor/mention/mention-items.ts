export type MentionType = 'user' | 'task' | 'space' | 'doc' | 'file' | 'ai';
