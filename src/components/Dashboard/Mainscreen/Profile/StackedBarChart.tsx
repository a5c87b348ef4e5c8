import { useEffect, useRef } from 'react';
import { BarController, BarElement, CategoryScale, Chart, Legend, LinearScale, Tooltip } from 'chart.js';
import type { ChartData } from '@/hooks/reports';

Chart.register(BarController, BarElement, CategoryScale, LinearScale, Legend, Tooltip);

const AXIS_COLOR = '#6b8489';

/** A stacked bar chart, legend on top, drawn on a canvas that follows the data. */
export function StackedBarChart({ data, label }: { data: ChartData; label: string }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const chart = useRef<Chart<'bar'> | null>(null);

  useEffect(() => {
    if (!canvas.current) return undefined;
    chart.current = new Chart(canvas.current, {
      type: 'bar',
      data: { labels: [], datasets: [] },
      options: {
        responsive: true,
        maintainAspectRatio: false,
        animation: false,
        plugins: { legend: { position: 'top', labels: { color: AXIS_COLOR } } },
        scales: {
          x: { stacked: true, ticks: { color: AXIS_COLOR, maxRotation: 0, minRotation: 0 } },
          y: { stacked: true, beginAtZero: true, ticks: { color: AXIS_COLOR, precision: 0 } },
        },
      },
    });
    return () => {
      chart.current?.destroy();
      chart.current = null;
    };
  }, []);

  useEffect(() => {
    if (!chart.current) return;
    chart.current.data = { labels: data.labels, datasets: data.datasets.map((series) => ({ ...series })) };
    chart.current.update();
  }, [data]);

  return (
    <div className="bl-chart">
      <canvas ref={canvas} role="img" aria-label={label} />
    </div>
  );
}
