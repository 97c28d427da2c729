% check_steady_state(mechanism, route, sets)
%
% Runs the function Expression(K) found on the path (the script lorimel-cli wrote for the
% mechanism file) for `sets` vectors of random rate constants and compares its F with the steady
% state of the mechanism's rate matrix, computed here from the file alone as the null space of
% the generator. One value per distinct rate-constant name; transitions of one direction add.
% route "default" skips mechanisms with steps listed one way only, for which the pattern route
% is incomplete, by ending Octave with status 2. Raises an error, and so makes octave-cli exit 1,
% when F differs.
function check_steady_state(mechanism, route, sets)
  [from, to, names] = read_mechanism(mechanism);
  n = max([from to]);
  between = from >= 1 & to >= 1 & from != to;

  oneWay = false;
  for i = find(between)
    oneWay = oneWay || !any(between & from == to(i) & to == from(i));
  endfor
  if strcmp(route, "default") && oneWay
    printf("%s: %s route skipped, the mechanism has one-way steps\n", mechanism, route);
    exit(2);
  endif

  [distinct, ~, nameIndex] = unique(names);
  rand("seed", 1);
  for set = 1:sets
    values = 10 .^ (2 * rand(1, numel(distinct)) - 1);
    K = values(nameIndex);
    Q = zeros(n);
    for i = find(between)
      Q(from(i), to(i)) += K(i);
    endfor
    p = steady_state(Q, mechanism);

    % The script prints its rate constants as it assigns them.
    evalc("[E, F, D] = Expression(K);");
    difference = max(abs(F(:) - p(:)));
    if numel(F) != n || !(difference <= 1e-9)
      disp([F(:) p(:)]);
      error("%s: %s route: F differs from the steady state by %g (set %d)", mechanism, route,
            difference, set);
    endif
  endfor
  printf("%s: %s route matches the steady state for %d sets\n", mechanism, route, sets);
endfunction
