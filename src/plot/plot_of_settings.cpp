// velmora's plot: the job built from the working settings and the compiled
// relation, and what the system keeps of the plot copied back into them.
#include "plot/plot.h"

#include "console/input.h"
#include "expr/expr.h"
#include "settings/relation_settings.h"

void plot_relation() {
    // The key or click that asked for the plot must not stop it.
    flush_input();
    if (settings.horizontal_resolution == 0) settings.horizontal_resolution = 1;
    if (settings.vertical_resolution == 0) settings.vertical_resolution = 1;
    RenderJob job = render_job_of(settings, relation_code);
    plot_relation(job);
    // What the system keeps of a plot: the axis variables at the last point
    // sampled, and whether that point was undefined.
    if (!job.last.taken) return;
    settings.variables[settings.horizontal_variable].value = job.variables[job.horizontal_variable].value;
    settings.variables[settings.vertical_variable].value = job.variables[job.vertical_variable].value;
    evaluation_error = job.last.state == POINT_UNDEFINED ? EVALUATION_UNDEFINED : 0;
}
