import { describe, expect, it } from 'vitest';
import { INITIAL_ONBOARDING_ANSWERS } from '@/components/stores/useOnboardingStore';
import { canGoOn, choose, QUESTIONS } from './questions';

describe('set-up questions', () => {
  it('keeps several work types, removes one chosen again, and waits for at least one', () => {
    let work = choose([], 'marketing', true);
    work = choose(work, 'sales', true);
    expect(work).toEqual(['marketing', 'sales']);
    expect(choose(work, 'sales', true)).toEqual(['marketing']);
    const workStep = QUESTIONS[2];
    expect(canGoOn(workStep, { ...INITIAL_ONBOARDING_ANSWERS, workType: [] })).toBe(false);
    expect(canGoOn(workStep, { ...INITIAL_ONBOARDING_ANSWERS, workType: ['sales'] })).toBe(true);
  });

  it('replaces a one-choice answer and never holds the optional steps back', () => {
    expect(choose('founder', 'freelancer', false)).toBe('freelancer');
    expect(canGoOn(QUESTIONS[3], INITIAL_ONBOARDING_ANSWERS)).toBe(true);
    expect(QUESTIONS[4].options).toHaveLength(16);
  });
});
