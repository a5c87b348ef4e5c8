import { useMemo, useRef, useState, type CSSProperties } from 'react';
import { toPath } from './geometry';
import { BACKGROUND, LOADING_SHAPES, LogoOverlay } from './shapes';
import { loadingColors } from './theme';
import { useMarkAnimation, type MarkElements } from './use-mark-animation';
import './BlLoading.css';

export type LoadingState = 'loading' | 'fading' | 'done';

export interface BlLoadingProps {
  /** `fading` lets input through and fades out; `onFaded` then reports the end of the fade. */
  state?: Exclude<LoadingState, 'done'>;
  onFaded?(): void;
}

/** The branded start-up cover: a 48 × 48 mark morphing through the product's areas. */
export function BlLoading({ state = 'loading', onFaded }: BlLoadingProps) {
  const [colors] = useState(loadingColors);
  const [detailIndex, setDetailIndex] = useState(0);
  const outlineA = useRef<SVGPathElement>(null);
  const outlineB = useRef<SVGPathElement>(null);
  const morphLayer = useRef<SVGGElement>(null);
  const logoLayer = useRef<SVGGElement>(null);
  const detailLayer = useRef<SVGGElement>(null);
  const label = useRef<HTMLDivElement>(null);
  const elements = useMemo<MarkElements>(
    () => ({
      outlineA,
      outlineB,
      morphLayer,
      logoLayer,
      detailLayer,
      label,
      showDetail: setDetailIndex,
      background: colors.background,
    }),
    [colors.background],
  );
  const solid = (color: string) => (color === BACKGROUND ? colors.background : color);
  const detailShape = LOADING_SHAPES[detailIndex];
  useMarkAnimation(elements);

  const first = LOADING_SHAPES[0];
  const style = { '--bl-loading-bg': colors.background, '--bl-loading-text': colors.text } as CSSProperties;
  return (
    <div
      className="bl-loading"
      data-testid="bl-loading"
      data-state={state}
      style={style}
      aria-busy={state === 'loading'}
      role="progressbar"
      onTransitionEnd={(event) => {
        if (state === 'fading' && event.target === event.currentTarget && event.propertyName === 'opacity') onFaded?.();
      }}
    >
      <div className="bl-loading__mark">
        <svg width="48" height="48" viewBox="0 0 24 24" aria-hidden="true">
          <g ref={morphLayer} opacity={0}>
            <path ref={outlineA} d={toPath(first.outlines[0])} fill={first.color} />
            <path ref={outlineB} d={toPath(first.outlines[1])} fill={solid(first.secondColor ?? first.color)} />
          </g>
          <g ref={logoLayer} opacity={1}>
            <LogoOverlay />
          </g>
          <g ref={detailLayer} style={{ color: solid(detailShape.detailColor ?? detailShape.color) }}>
            {detailShape.detail}
          </g>
        </svg>
        <div ref={label} className="bl-loading__label">
          {first.label}
        </div>
      </div>
    </div>
  );
}
