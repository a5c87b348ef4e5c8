import { useCallback, useMemo } from 'react';
import { useCurrentUser, useUserUpdate } from '@/hooks/users';
import { getDefaultChecklist, overlayChecklist, PERSONAL_ITEMS, type Checklist, type PersonalItem } from './checklist';

/** The user's getting-started checklist; every change sends the whole record. */
export function useOnboardingChecklist() {
  const { user, loading } = useCurrentUser();
  const { updateUser } = useUserUpdate();
  const checklist = useMemo(
    () => overlayChecklist(getDefaultChecklist(user?.createdAt), user?.onboardingChecklist),
    [user?.createdAt, user?.onboardingChecklist],
  );
  const completedCount = PERSONAL_ITEMS.filter((key) => checklist[key]).length;

  const updateChecklist = useCallback(
    async (updates: Partial<Checklist>) => {
      if (!user) return;
      await updateUser({ onboardingChecklist: { ...checklist, ...updates } });
    },
    [checklist, updateUser, user],
  );

  return {
    checklist,
    completedCount,
    totalCount: PERSONAL_ITEMS.length,
    isAllCompleted: completedCount === PERSONAL_ITEMS.length,
    isDismissed: checklist.dismissed,
    isCompleted: (key: PersonalItem) => checklist[key],
    markComplete: (key: PersonalItem) => (checklist[key] ? Promise.resolve() : updateChecklist({ [key]: true })),
    dismissChecklist: () => updateChecklist({ dismissed: true }),
    restoreChecklist: () => updateChecklist({ dismissed: false }),
    updateChecklist,
    loading,
  };
}
