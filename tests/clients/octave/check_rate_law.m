% check_rate_law(mechanism, steps, sets)
%
% Runs the function RateLaw(K, C) found on the path (what lorimel-cli --rate-law wrote for the
% mechanism file) for `sets` random vectors of rate constants and concentrations and compares
% its v with the net flux of the steps in the steady state that Octave computes from the file
% alone, as the null space of the rate matrix. `steps` holds one row [from to weight] per step,
% or, for a species of a file with steps, one row [line weight] per line: v is then the sum of
% weight times the line's rate from its from-state.
% A rate field k1*A*B is the rate constant k1 (its name's first line gives its value) times
% the concentrations of A and B. Raises an error, and so makes octave-cli exit 1, when v differs.
function check_rate_law(mechanism, steps, sets)
  [from, to, rates] = read_mechanism(mechanism);
  constant = zeros(1, numel(rates));
  names = cell(1, numel(rates));
  carried = cell(1, numel(rates));
  species = {};
  for i = 1:numel(rates)
    factors = strsplit(rates{i}, "*");
    names{i} = factors{1};
    carried{i} = factors(2:end);
    for j = 2:numel(factors)
      if !any(strcmp(species, factors{j}))
        species{end + 1} = factors{j};
      endif
    endfor
  endfor
  n = max([from to]);
  % The line whose K gives each line's rate constant: the first line with its name.
  for i = 1:numel(rates)
    constant(i) = find(strcmp(names, names{i}), 1);
  endfor

  rand("seed", 3);
  for set = 1:sets
    K = 10 .^ (2 * rand(1, numel(rates)) - 1);
    C = 10 .^ (2 * rand(1, numel(species)) - 1);
    Q = zeros(n);
    lineRate = zeros(1, numel(rates));
    for i = 1:numel(rates)
      rate = K(constant(i));
      for j = 1:numel(carried{i})
        rate *= C(find(strcmp(species, carried{i}{j})));
      endfor
      lineRate(i) = rate;
      if from(i) != to(i)
        Q(from(i), to(i)) += rate;
      endif
    endfor
    p = steady_state(Q, mechanism);
    flux = 0;
    gross = 0;
    for s = 1:rows(steps)
      if columns(steps) == 2
        line = steps(s, 1);
        flux += steps(s, 2) * lineRate(line) * p(from(line));
        gross += abs(steps(s, 2)) * lineRate(line) * p(from(line));
        continue;
      endif
      a = steps(s, 1);
      b = steps(s, 2);
      flux += steps(s, 3) * (Q(a, b) * p(a) - Q(b, a) * p(b));
      gross += steps(s, 3) * (Q(a, b) * p(a) + Q(b, a) * p(b));
    endfor
    [v, N, D] = RateLaw(K, C);
    if !(abs(v - flux) <= 1e-9 * gross) || abs(N / D - v) > 1e-12 * abs(v)
      error("%s: v = %.15g in RateLaw, %.15g in the steady state (set %d)", mechanism, v, flux,
            set);
    endif
  endfor
  printf("%s: RateLaw matches the steady state for %d sets\n", mechanism, sets);
endfunction
