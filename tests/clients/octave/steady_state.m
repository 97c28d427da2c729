% p = steady_state(Q, mechanism)
%
% The steady state of the rate matrix whose off-diagonal Q(a, b) is the rate from state a to
% state b: the null space of its generator, as a column that sums to 1. Raises an error naming
% the mechanism file when the steady state is not unique.
function p = steady_state(Q, mechanism)
  Q -= diag(sum(Q, 2));
  kernel = null(Q');
  if columns(kernel) != 1
    error("%s: the steady state is not unique", mechanism);
  endif
  p = kernel / sum(kernel);
endfunction
